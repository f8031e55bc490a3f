/*
 * Ties a game object to a Bullet body and moves its pose both ways. Enabling registers the body
 * with the world, which creates the Bullet objects; mass, flags and shape are then applied by
 * taking the body out, changing it and adding it again. Settings live in members, so they can
 * change without a Bullet body. Each step, PreStep feeds in outside moves and damping and PostStep
 * writes the simulated pose back, with syncedVersion_ telling the body's own writes from others.
 * Forces and velocities act on dynamic bodies only.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"

namespace bf {

namespace {
// Bullet takes a mass of zero to mean an immovable body, so a dynamic one needs a floor above it.
constexpr float kMinMass = 1e-4f;
}

Rigidbody::Rigidbody() = default;

// Bullet objects, world and collider list are left at their defaults: the copy gets its own when
// it is enabled.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      drag(other.drag),
      angularDrag(other.angularDrag),
      maxAngularVelocity(other.maxAngularVelocity),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Of(gameObject()).Register(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(this);
}

Collider* Rigidbody::ColliderAt(int childIndex) const {
  if (childIndex >= 0 && childIndex < static_cast<int>(children_.size())) return children_[childIndex];
  // Bullet may report no usable child index, such as -1. With one child the answer is still
  // certain; with several it returns null and the world's contact scan skips the point.
  return children_.size() == 1 ? children_[0] : nullptr;
}

void Rigidbody::CreateBody() {
  motion_ = std::make_unique<BodyMotionState>();
  // Set before the body is built, because Bullet reads the starting pose from the motion state.
  // The body stays outside the world until RebuildShape adds it.
  motion_->transform = ToBt(transform()->position(), transform()->rotation());
  compound_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(kTagBody);
  lastGoodPosition_ = transform()->position();
  lastGoodRotation_ = transform()->rotation();
  syncedVersion_ = transform()->version();
}

void Rigidbody::DestroyBody() {
  body_.reset();
  compound_.reset();
  motion_.reset();
}

// Rebuilds the compound of the solid colliders and puts the body back into the world.
void Rigidbody::RebuildShape() {
  shapeDirty_ = false;
  if (!world_ || !body_) return;
  btDiscreteDynamicsWorld* w = world_->bullet();
  if (body_->isInWorld()) w->removeRigidBody(body_.get());
  auto compound = std::make_unique<btCompoundShape>();
  children_.clear();
  Vector3 pos = transform()->position();
  Quaternion inv = transform()->rotation().Inverse();
  for (Collider* c : colliders_) {
    c->childIndex_ = -1;
    c->shape_ = c->BuildShape(AbsScale(c->transform()->lossyScale()));
    if (!c->shape_) continue;
    if (!c->shape_->isConvex() && !c->shape_->isCompound()) {
      Log::Warn("physics: non-convex mesh collider on body '" + gameObject()->name() +
                "' is left out of the body; mark it convex");
      c->shape_.reset();
      continue;
    }
    // Children are placed relative to the body: with the body unrotated at (10, 0, 0), a collider
    // at (10, 2, 0) gets (0, 2, 0). Scale is already in the child's shape.
    Vector3 local = inv * (c->ShapeWorldPosition() - pos);
    Quaternion localRot = inv * c->ShapeWorldRotation();
    if (!local.IsFinite() || !localRot.IsFinite()) continue;
    compound->addChildShape(ToBt(local, localRot), c->shape_.get());
    // children_ runs in step with the compound's child list, so the index Bullet reports for a
    // contact leads back to the collider.
    c->childIndex_ = static_cast<int>(children_.size());
    children_.push_back(c);
  }
  placeholder_.reset();
  if (children_.empty()) {
    // A body without colliders still moves; a tiny sphere keeps Bullet's bounds sane, and the
    // pair filter gives it no contacts.
    placeholder_ = std::make_unique<btSphereShape>(0.01f);
    compound->addChildShape(btTransform::getIdentity(), placeholder_.get());
  }
  // The body is switched to the new compound before the old one is freed, and compound_ is set
  // before ApplyMassAndFlags, which computes inertia from it.
  body_->setCollisionShape(compound.get());
  compound_ = std::move(compound);
  ApplyMassAndFlags();
  w->addRigidBody(body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Comes after the mass is set, because Bullet stores gravity as a force already multiplied by
  // it.
  body_->setGravity(useGravity_ && !isKinematic_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
}

// Keeps the shape but gives the body a new broadphase entry, so the pair filter sees a changed
// kinematic state.
void Rigidbody::Readd() {
  if (!world_ || !body_) return;
  btDiscreteDynamicsWorld* w = world_->bullet();
  if (body_->isInWorld()) w->removeRigidBody(body_.get());
  ApplyMassAndFlags();
  w->addRigidBody(body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body_->setGravity(useGravity_ && !isKinematic_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
}

void Rigidbody::ApplyMassAndFlags() {
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  // Otherwise Bullet would give the world's gravity to bodies with useGravity_ off.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (isKinematic_) {
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->forceActivationState(DISABLE_DEACTIVATION);
    // Bullet reads a kinematic body's pose from the motion state; without this it could jump to an
    // old pose.
    motion_->transform = body_->getWorldTransform();
  } else {
    body_->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    // Bullet's plain setter cannot leave DISABLE_DEACTIVATION, so a body that was kinematic would
    // otherwise never sleep.
    if (body_->getActivationState() == DISABLE_DEACTIVATION) body_->forceActivationState(ACTIVE_TAG);
    body_->activate(true);
  }
  // A factor of 0 blocks an axis: FreezePositionY alone gives the linear factor (1, 0, 1).
  auto axis = [this](int flag) { return (constraints_ & flag) ? 0.0f : 1.0f; };
  body_->setLinearFactor(btVector3(axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)));
  body_->setAngularFactor(btVector3(axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)));
  // Bullet's own damping is off because PreStep applies drag.
  body_->setDamping(0.0f, 0.0f);
  body_->setFriction(friction_);
  body_->updateInertiaTensor();
}

void Rigidbody::SetFriction(float value) {
  friction_ = std::isfinite(value) ? std::max(0.0f, value) : 0.5f;
  if (body_) body_->setFriction(friction_);
}

void Rigidbody::SetMass(float value) {
  if (!std::isfinite(value) || value < kMinMass) {
    Log::Warn("physics: body '" + (gameObject() ? gameObject()->name() : std::string("?")) + "' given mass " +
              std::to_string(value) + "; clamped");
    // Mass 0 becomes 0.0001, while NaN or infinity becomes 1.
    value = std::isfinite(value) ? kMinMass : 1.0f;
  }
  mass_ = value;
  Readd();
}

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  if (body_ && value) motion_->transform = body_->getWorldTransform();
  Readd();
}

void Rigidbody::SetUseGravity(bool value) {
  // No early return for an unchanged value: SetGravity calls this to hand over new gravity.
  useGravity_ = value;
  if (body_ && world_) {
    body_->setGravity(useGravity_ && !isKinematic_ ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
    if (!isKinematic_) body_->activate(true);
  }
}

void Rigidbody::SetConstraints(int flags) {
  constraints_ = flags;
  Readd();
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vector3{}; }

Vector3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vector3{}; }

bool Rigidbody::Usable(const char* what) const {
  if (!body_ || isKinematic_) return false;
  (void)what;
  return true;
}

namespace {
bool CheckFinite(Vector3 v, const char* what, const Component& c) {
  if (v.IsFinite()) return true;
  Log::Warn(std::string("physics: non-finite ") + what + " for body '" +
            (c.gameObject() ? c.gameObject()->name() : std::string("?")) + "' ignored");
  return false;
}
}  // namespace

void Rigidbody::SetVelocity(Vector3 v) {
  if (!CheckFinite(v, "velocity", *this) || !Usable("velocity")) return;
  body_->setLinearVelocity(ToBt(v));
  if (v.sqrMagnitude() > 0.0f) body_->activate(true);
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!CheckFinite(w, "angular velocity", *this) || !Usable("angular velocity")) return;
  body_->setAngularVelocity(ToBt(Vector3::ClampMagnitude(w, maxAngularVelocity)));
  if (w.sqrMagnitude() > 0.0f) body_->activate(true);
}

Vector3 Rigidbody::position() const {
  return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}

Quaternion Rigidbody::rotation() const {
  return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
  return body_ ? FromBt(body_->getVelocityInLocalPoint(ToBt(p - position()))) : Vector3{};
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) { AddForceAtPosition(f, position(), mode); }

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 at, ForceMode mode) {
  if (!CheckFinite(f, "force", *this) || !CheckFinite(at, "force position", *this) || !Usable("force"))
    return;
  btVector3 rel = ToBt(at - position());
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(ToBt(f), rel);
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels Bullet's division: an acceleration of 3 on mass 2 is applied
      // as a force of 6. Forces act over the next step, impulses change velocity at once.
      body_->applyForce(ToBt(f * mass_), rel);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(ToBt(f), rel);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(ToBt(f * mass_), rel);
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (!CheckFinite(t, "torque", *this) || !Usable("torque")) return;
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(ToBt(t));
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(ToBt(t));
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + ToBt(t) * body_->getAngularFactor());
      break;
    case ForceMode::Acceleration:
      // Collected over calls and multiplied by dt in PreStep, which then clears it.
      pendingAngularAcceleration_ += t;
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) { AddTorque(rotation() * t, mode); }

// Only stores the target for the next PreStep, so the last call before a step wins. Kinematic
// bodies accept it too.
void Rigidbody::MovePosition(Vector3 p) {
  if (!CheckFinite(p, "move position", *this)) return;
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!q.IsFinite()) {
    Log::Warn("physics: non-finite move rotation for body '" + gameObject()->name() + "' ignored");
    return;
  }
  moveRotation_ = q.normalized();
  hasMoveRotation_ = true;
}

void Rigidbody::Sleep() {
  if (!Usable("sleep")) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (Usable("wake")) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return body_ && !isKinematic_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::PreStep(float dt) {
  if (!body_) return;
  Transform* t = transform();
  // The version differs only if something other than PostStep changed the transform since the last
  // sync.
  bool moved = t->version() != syncedVersion_;
  if (moved || hasMovePosition_ || hasMoveRotation_) {
    Vector3 p = hasMovePosition_ ? movePosition_ : t->position();
    Quaternion q = hasMoveRotation_ ? moveRotation_ : t->rotation();
    if (p.IsFinite() && q.IsFinite()) {
      btTransform x = ToBt(p, q);
      motion_->transform = x;
      // A kinematic body picks the pose up from the motion state during the step, and Bullet
      // derives its velocity from the distance. A dynamic one is placed there at once with its
      // velocity kept.
      if (!isKinematic_) {
        body_->setWorldTransform(x);
        body_->setInterpolationWorldTransform(x);
        body_->activate(true);
      }
    } else {
      Log::Warn("physics: body '" + gameObject()->name() +
                "' was moved to a non-finite pose; kept where it was");
      syncedVersion_ = t->version();
    }
  }
  if (!isKinematic_ && body_->isActive()) {
    // Drag 0.5 at dt 0.02 leaves 99% of the speed. The floor at 0 keeps a large drag from
    // reversing the motion: drag 60 gives 1 - 1.2, so the body stops.
    body_->setLinearVelocity(body_->getLinearVelocity() * std::max(0.0f, 1.0f - drag * dt));
    btVector3 w = body_->getAngularVelocity() * std::max(0.0f, 1.0f - angularDrag * dt);
    w += ToBt(pendingAngularAcceleration_ * dt) * body_->getAngularFactor();
    if (w.length() > maxAngularVelocity) w = w.normalized() * maxAngularVelocity;
    body_->setAngularVelocity(w);
  }
  pendingAngularAcceleration_ = {};
  // Taken before the solver runs; collision events use it as a dynamic body's impact velocity.
  preStepVelocity_ = velocity();
}

void Rigidbody::PostStep() {
  if (!body_) return;
  Transform* t = transform();
  if (isKinematic_) {
    // Without a move request the transform is itself the source of the pose, so nothing is written
    // back.
    if (hasMovePosition_ || hasMoveRotation_) {
      const btTransform& x = motion_->transform;
      t->SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
    }
  } else if (body_->isActive() || hasMovePosition_ || hasMoveRotation_) {
    btVector3 w = body_->getAngularVelocity();
    if (w.length() > maxAngularVelocity) body_->setAngularVelocity(w.normalized() * maxAngularVelocity);
    const btTransform& x = body_->getWorldTransform();
    Vector3 p = FromBt(x.getOrigin());
    Quaternion q = FromBt(x.getRotation());
    // A pose with NaN would spread to the transform and its children. The transform is left as it
    // is and the body returns, at rest, to the last finite pose.
    if (p.IsFinite() && q.IsFinite() && velocity().IsFinite()) {
      t->SetPositionAndRotation(p, q);
      lastGoodPosition_ = p;
      lastGoodRotation_ = q;
    } else {
      Log::Warn("physics: body '" + gameObject()->name() + "' blew up; put back at its last sound pose");
      btTransform good = ToBt(lastGoodPosition_, lastGoodRotation_);
      body_->setWorldTransform(good);
      body_->setInterpolationWorldTransform(good);
      body_->setLinearVelocity(btVector3(0, 0, 0));
      body_->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  hasMovePosition_ = hasMoveRotation_ = false;
  // Taken after the write above, so that the next PreStep does not mistake it for an outside move.
  syncedVersion_ = t->version();
}

}  // namespace bf
