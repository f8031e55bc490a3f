/*
 * Ties a collider's life to the physics world: enabling registers it, while disabling or
 * destroying it unregisters it. A set world_ means there is a world to notify, so setters also
 * work on a collider outside one. The size rules used by the shape builders are here too.
 */
#include "platform/physics/collider.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/physics_world.h"

namespace bf {

bool CheckExtent(float& value, const char* what, const Collider& owner) {
  const std::string name = owner.gameObject() ? owner.gameObject()->name() : std::string("?");
  if (!std::isfinite(value)) {
    Log::Warn("physics: collider on '" + name + "' has a non-finite " + what + "; shape refused");
    return false;
  }
  // A size of -2 becomes 0.001 in the caller's variable and the shape is still built; only
  // non-finite values make the caller give up.
  if (value <= kMinExtent) {
    Log::Warn("physics: collider on '" + name + "' has " + what + " " + std::to_string(value) +
              "; clamped to " + std::to_string(kMinExtent));
    value = kMinExtent;
  }
  return true;
}

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

Collider::Collider() = default;

// The world link and built shape are not copied, since they belong to the other collider's
// registration.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
  if (world_) world_->Unregister(this);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  // Solid and trigger colliders live in different places of the world: re-register.
  if (world_) {
    // Held locally so that Register does not depend on world_ after Unregister.
    PhysicsWorld* w = world_;
    w->Unregister(this);
    w->Register(this);
  }
}

void Collider::SetCenter(Vector3 value) {
  center_ = value;
  MarkShapeDirty();
}

void Collider::MarkShapeDirty() {
  shapeDirty_ = true;
  if (world_) world_->OnShapeChanged(this);
}

void Collider::OnEnable() { PhysicsWorld::Of(gameObject()).Register(this); }

void Collider::OnDisable() {
  if (world_) world_->Unregister(this);
}

Vector3 Collider::ShapeWorldPosition() const { return transform()->TransformPoint(center_); }

Quaternion Collider::ShapeWorldRotation() const { return transform()->rotation(); }

Bounds Collider::bounds() const {
  Vector3 pos = gameObject() ? ShapeWorldPosition() : Vector3{};
  std::unique_ptr<btCollisionShape> local;
  const btCollisionShape* shape = shape_.get();
  // Without a built shape, a temporary one is made for this call. If BuildShape refuses, the
  // result is an empty box at the position.
  if (!shape && gameObject()) {
    local = BuildShape(AbsScale(transform()->lossyScale()));
    shape = local.get();
  }
  if (!shape || !pos.IsFinite()) return {pos, {}};
  btVector3 lo, hi;
  shape->getAabb(ToBt(pos, ShapeWorldRotation()), lo, hi);
  return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

}  // namespace bf
