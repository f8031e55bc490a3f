// A top-down follower: a camera of its own that hangs `height` over its target and looks down
// at it. The match shows it in a corner of the screen while our character flies or rides.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Camera;
class GameObject;
class Transform;

class MiniMapCamera : public Component {
 public:
  static constexpr const char* OBJECT_NAME = "MiniMapCamera";

  float height = 15;

  void SetTarget(Transform* target);
  Transform* target() const;
  // Follows now (also done after every frame).
  void Follow();

  // The match's minimap: a small camera on the right of the screen, switched off until shown.
  static MiniMapCamera* Create();
  static MiniMapCamera* Find();
  // Shows the minimap over `target` (null hides it).
  static void ShowFor(Transform* target, float height);

  void LateUpdate() override;

 private:
  Ref<GameObject> target_;
};

}  // namespace bf
