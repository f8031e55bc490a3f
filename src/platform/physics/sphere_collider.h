// A sphere collider; the radius is scaled by the largest axis of the object's scale.
#pragma once

#include "platform/physics/collider.h"

namespace bf {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;
  explicit SphereCollider(float radius, Vector3 center = {}) : radius_(radius) { SetCenter(center); }

  float radius() const { return radius_; }
  void SetRadius(float value);

  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace bf
