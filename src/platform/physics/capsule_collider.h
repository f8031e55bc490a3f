// A capsule collider: total `height` (caps included) along axis `direction` (0 = X, 1 = Y,
// 2 = Z) and `radius`, scaled by the object's scale.
#pragma once

#include "platform/physics/collider.h"

namespace bf {

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;
  CapsuleCollider(float radius, float height, int direction = 1)
      : radius_(radius), height_(height), direction_(direction) {}

  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);
  int direction() const { return direction_; }
  void SetDirection(int axis);

  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace bf
