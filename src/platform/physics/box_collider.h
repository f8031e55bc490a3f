// A box collider: `size` in the object's local frame, scaled by the object's scale.
#pragma once

#include "platform/physics/collider.h"

namespace bf {

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;
  explicit BoxCollider(Vector3 size, Vector3 center = {}) : size_(size) { SetCenter(center); }

  Vector3 size() const { return size_; }
  void SetSize(Vector3 value);

  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace bf
