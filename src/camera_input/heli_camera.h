// The view while flying a helicopter: the camera rides on the helicopter's camera pivot (behind
// and above it, looking a little down), so it turns and climbs with it.
#pragma once

#include "camera_input/base_camera.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;

class HeliCamera : public BaseCamera {
 public:
  static constexpr float FIELD_OF_VIEW = 62.0f;
  static constexpr float NEAR_CLIP = 0.3f;

  // The helicopter camera of the main camera, added there (switched off) on first use.
  static HeliCamera* OfMainCamera();

  void SeTarget(Transform* target);
  void SetTarget(Transform* target) override { SeTarget(target); }
  Transform* Target() const;
  void Enable() override;
  void Disable() override;

  void LateUpdate() override;

 private:
  // Kept by its object: the camera copies the pivot's pose instead of hanging under it, so that
  // a helicopter taken away never takes the main camera with it.
  Ref<GameObject> target_;
};

}  // namespace bf
