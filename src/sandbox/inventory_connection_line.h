// The aim line from a character's muzzle to the object it holds, seen on every device.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace bf {

class CharacterMotor;
class LineRenderer;
class Transform;

class InventoryConnectionLine : public Component {
 public:
  Ref<LineRenderer> lineRenderer;
  Ref<GameObject> startPos;
  Vector3 endPos;
  CharacterMotor* myPlayer = nullptr;

  void Show(bool show);
  bool shown() const;
  // The character's muzzle: the first bullet pivot of its current weapon, or a point at eye
  // height when it holds none.
  static Transform* MuzzleOf(CharacterMotor& player);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
};

}  // namespace bf
