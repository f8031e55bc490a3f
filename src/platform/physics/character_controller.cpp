/*
 * Moves an upright capsule by sweeping it through the Bullet world. Move first pushes the capsule
 * out of overlaps with Depenetrate, then lets Attempt plan an up, sideways and down path. Attempt
 * changes no member, so Move can plan twice and commit only the accepted result to the transform
 * and the Bullet object. The grounded flag left by one move decides whether the next may climb a
 * step, and SimpleMove uses it to restart its fall speed. Sweeps and overlap tests share one
 * obstacle filter, Blocks.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bf {

namespace {

// The root itself counts as inside, so colliders on the controller's own object and its children
// never block it.
bool InHierarchy(const Transform* t, const Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

// Whether the capsule treats a Bullet object as an obstacle at all.
bool Blocks(const CharacterController& self, const PhysicsWorld& w, const btCollisionObject* obj,
            const btCollisionObject* own, bool dynamicBlocks) {
  if (obj == own) return false;
  if (obj->getUserIndex() == kTagCollider) {
    auto* c = static_cast<const Collider*>(obj->getUserPointer());
    return !c->isTrigger() && w.MayCollide(&self, c) && !InHierarchy(c->transform(), self.transform());
  }
  // A body is judged here by its object's layer; the single collider that was hit is checked
  // later, in CapsuleSweep.
  if (obj->getUserIndex() == kTagBody) {
    auto* rb = static_cast<const Rigidbody*>(obj->getUserPointer());
    // Sweeps pass true and stop at dynamic bodies. Penetrations passes false, so an overlapping
    // dynamic body does not push the character away.
    if (!dynamicBlocks && !rb->isKinematic()) return false;
    return w.LayersCollide(self.gameObject()->layer(), rb->gameObject()->layer()) &&
           !InHierarchy(rb->transform(), self.transform());
  }
  return false;
}

struct CapsuleSweep : public btCollisionWorld::ConvexResultCallback {
  const CharacterController& self;
  const PhysicsWorld& world;
  const btCollisionObject* own;
  btVector3 dir;
  btVector3 normal;
  const btCollisionObject* hitObject = nullptr;
  CapsuleSweep(const CharacterController& s, const PhysicsWorld& w, const btCollisionObject* o, btVector3 d)
      : self(s), world(w), own(o), dir(d) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(self, world, static_cast<const btCollisionObject*>(proxy->m_clientObject), own, true);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // A body may carry several colliders, so the one actually hit is looked up and filtered again.
    // Returning the unchanged fraction ignores the hit and lets the sweep go on.
    Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject,
                                           r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (c && (c->isTrigger() || !world.MayCollide(&self, c))) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Without this, a capsule resting on a floor could not slide: floor normal (0,1,0) against a
    // horizontal direction gives 0, which is above -0.001 and is skipped.
    if (n.dot(dir) >= -1e-3f) return m_closestHitFraction;  // touching while moving away or along
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      hitObject = r.m_hitCollisionObject;
      normal = n.safeNormalize();
    }
    return m_closestHitFraction;
  }
};

struct Penetrations : public btCollisionWorld::ContactResultCallback {
  const CharacterController& self;
  const PhysicsWorld& world;
  const btCollisionObject* own;
  btVector3 push{0, 0, 0};
  Penetrations(const CharacterController& s, const PhysicsWorld& w, const btCollisionObject* o)
      : self(s), world(w), own(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(self, world, static_cast<const btCollisionObject*>(proxy->m_clientObject), own, false);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float depth = -cp.getDistance();
    // Bullet reports overlap as a negative distance, so a depth of zero or less means the shapes
    // are merely close.
    if (depth <= 0.0f) return 0;
    // Bullet's normal points from B towards A. It is flipped when the capsule is B, so the push
    // always leads the capsule out.
    btVector3 n = w0->getCollisionObject() == own ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    // Keep the largest push along each axis so two walls in a corner do not add up.
    btVector3 p = n * depth;
    for (int i = 0; i < 3; ++i)
      if (std::fabs(p[i]) > std::fabs(push[i])) push[i] = p[i];
    return 0;
  }
};

}  // namespace

struct CharacterController::Sweep {
  float distance = 0.0f;
  Vector3 normal;
};

struct CharacterController::Pass {
  Vector3 end;
  int flags = CollisionNone;
  // Tells Move that the step lift ended on ground too steep to stand on, so the pass should be
  // repeated without the lift.
  bool steepAfterStep = false;
};

void CharacterController::SetRadius(float value) {
  radius_ = value;
  MarkShapeDirty();
}

void CharacterController::SetHeight(float value) {
  height_ = value;
  MarkShapeDirty();
}

float CharacterController::ScaledRadius() const {
  Vector3 s = AbsScale(transform()->lossyScale());
  float r = radius_ * std::max(s.x, s.z);
  // A non-finite size falls back to the default radius, so Cast still gets a usable capsule.
  return std::isfinite(r) ? std::max(r, kMinExtent) : 0.5f;
}

float CharacterController::ScaledHeight() const {
  float h = height_ * std::fabs(transform()->lossyScale().y);
  // A finite height is kept at two radii or more, so the cylinder part computed in Cast does not
  // go negative.
  return std::isfinite(h) ? std::max(h, 2.0f * ScaledRadius()) : 2.0f;
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vector3 scale) const {
  float r = radius_ * std::max(scale.x, scale.z);
  float h = height_ * scale.y;
  // CheckExtent may clamp these local copies, but radius_ and height_ keep the values that were
  // set.
  if (!CheckExtent(r, "controller radius", *this) || !CheckExtent(h, "controller height", *this))
    return nullptr;
  return MakeCapsule(r, std::max(h, 2.0f * r), 1);
}

void CharacterController::OnDisable() {
  Collider::OnDisable();
  velocity_ = {};
}

bool CharacterController::Walkable(Vector3 n) const {
  // The small tolerance keeps a slope of exactly slopeLimit walkable despite rounding in the
  // angle.
  return Vector3::Angle(n, Vector3::up()) <= slopeLimit + 0.01f;
}

// `dir` must have unit length, because `dist` alone scales the sweep. `out` is written only on a
// hit: a fraction of 0.25 over 2 units gives a distance of 0.5.
bool CharacterController::Cast(Vector3 from, Vector3 dir, float dist, Sweep& out) const {
  if (dist <= 1e-7f) return false;
  float r = ScaledRadius();
  // Bullet's capsule height leaves out the caps: total height 2 with radius 0.5 gives 1.
  btCapsuleShape capsule(r, ScaledHeight() - 2.0f * r);
  CapsuleSweep cb(*this, *world(), collisionObject(), ToBt(dir));
  world()->bullet()->convexSweepTest(&capsule, ToBt(from, Quaternion::identity()),
                                     ToBt(from + dir * dist, Quaternion::identity()), cb);
  if (!cb.hitObject) return false;
  out.distance = cb.m_closestHitFraction * dist;
  out.normal = FromBt(cb.normal);
  return true;
}

Vector3 CharacterController::Depenetrate(Vector3 pos) const {
  btCollisionObject* own = collisionObject();
  if (!own || !own->getCollisionShape()) return pos;
  // Leaving one obstacle can push the capsule into another, so up to four rounds run, ending early
  // once the push is under 0.0001 units. The Bullet object itself is moved for each test;
  // PlaceObject later sets its final position.
  for (int i = 0; i < 4; ++i) {
    own->setWorldTransform(ToBt(pos, Quaternion::identity()));
    Penetrations cb(*this, *world(), own);
    world()->bullet()->contactTest(own, cb);
    if (cb.push.length2() < 1e-8f) break;
    pos += FromBt(cb.push);
  }
  return pos;
}

CharacterController::Pass CharacterController::Attempt(Vector3 start, Vector3 horizontal, float vertical,
                                                       float step) const {
  // The default skinWidth of 0.08 gives a gap of 0.02, the upper bound.
  const float gap = std::clamp(skinWidth * 0.25f, 0.002f, 0.02f);
  Pass pass;
  Vector3 pos = start;
  Sweep hit;
  // Up: the rising part of the motion plus the step allowance.
  float up = std::max(vertical, 0.0f) + step;
  float climbed = 0.0f;
  if (up > 1e-6f) {
    climbed = up;
    if (Cast(pos, Vector3::up(), up, hit)) {
      climbed = std::max(0.0f, hit.distance - gap);
      // A ceiling met only by the step allowance is not reported, since the caller asked for no
      // rise.
      if (vertical > 0.0f) pass.flags |= CollidedAbove;
    }
    pos.y += climbed;
  }
  // Sides: slide along what is met; walls and steep slopes flatten to vertical planes.
  Vector3 remaining = horizontal;
  for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
    float dist = remaining.magnitude();
    Vector3 dir = remaining / dist;
    if (!Cast(pos, dir, dist, hit)) {
      pos += remaining;
      break;
    }
    float moved = std::max(0.0f, hit.distance - gap);
    pos += dir * moved;
    Vector3 n = hit.normal;
    // Walkable slopes keep their full normal, so the slide below climbs them. For a steep normal
    // such as (0.8, 0.6, 0) the flattened one is (1, 0, 0), so the slide gains no height.
    if (!Walkable(n)) {
      pass.flags |= CollidedSides;
      n = Vector3(n.x, 0.0f, n.z).normalized();
      // A normal pointing straight down has no horizontal part and gives no plane to slide along.
      if (n.sqrMagnitude() == 0.0f) break;
    }
    remaining = Vector3::ProjectOnPlane(dir * (dist - moved), n);
    // Stops once the slide no longer advances in the requested direction, which avoids jitter in
    // corners.
    if (Vector3::Dot(remaining, horizontal) <= 0.0f) break;
  }
  // Down: fall, undo the step allowance and probe for ground.
  if (vertical <= 0.0f) {
    // With vertical -0.1 and a climb of 0.3, the capsule has 0.4 to descend.
    float toGo = -vertical + climbed;
    // The probe reaches two gaps further than the fall, because a standing capsule hovers one gap
    // above the ground. The extra reach only detects ground; the clamp below limits the movement
    // to toGo.
    if (Cast(pos, Vector3::down(), toGo + 2.0f * gap, hit)) {
      float moved = std::clamp(hit.distance - gap, 0.0f, toGo);
      pos.y -= moved;
      toGo -= moved;
      if (Walkable(hit.normal)) {
        pass.flags |= CollidedBelow;
      } else {
        pass.steepAfterStep = step > 0.0f && climbed > 0.0f;
        // Steep ground: the rest of the fall slides down along it.
        Vector3 slide = Vector3::ProjectOnPlane(Vector3(0.0f, -toGo, 0.0f), hit.normal);
        float len = slide.magnitude();
        if (len > 1e-6f) {
          Vector3 sd = slide / len;
          pos += Cast(pos, sd, len, hit) ? sd * std::max(0.0f, hit.distance - gap) : slide;
        }
      }
    } else {
      pos.y -= toGo;
    }
  }
  pass.end = pos;
  return pass;
}

void CharacterController::PlaceObject(Vector3 center) {
  btCollisionObject* obj = collisionObject();
  if (!obj) return;
  obj->setWorldTransform(ToBt(center, Quaternion::identity()));
  // The interpolation transform is set as well so that it does not lag behind at the old position.
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  // Refreshes the broadphase box at once, so queries made before the next simulation step find the
  // capsule in its new place.
  if (obj->getBroadphaseHandle()) world()->bullet()->updateSingleAabb(obj);
}

int CharacterController::Move(Vector3 motion) {
  if (!isActiveAndEnabled() || !world()) {
    if (!warnedInactive_) Log::Warn("physics: Move called on an inactive character controller");
    warnedInactive_ = true;
    return CollisionNone;
  }
  Vector3 start = ShapeWorldPosition();
  if (!motion.IsFinite() || !start.IsFinite()) {
    Log::Warn("physics: character controller on '" + gameObject()->name() + "' refused a non-finite move");
    return flags_ = CollisionNone;
  }
  // A skipped move leaves flags, grounded state and velocity as they were. With the default of 0
  // even a zero motion runs and probes for ground.
  if (motion.magnitude() < minMoveDistance) return flags_;
  Vector3 from = Depenetrate(start);
  Vector3 horizontal(motion.x, 0.0f, motion.z);
  // Only a character that ended its last move on ground and is not rising may step up, so jumps do
  // not climb ledges.
  bool wantsStep = isGrounded_ && motion.y <= 0.0f && horizontal.sqrMagnitude() > 1e-12f;
  Pass pass = Attempt(from, horizontal, motion.y, wantsStep ? stepOffset : 0.0f);
  if (pass.steepAfterStep) pass = Attempt(from, horizontal, motion.y, 0.0f);
  // Measured from the position before Depenetrate, so the push out of overlaps also reaches the
  // transform and velocity_. Adding a difference keeps the offset between the object and its
  // capsule centre.
  Vector3 delta = pass.end - start;
  transform()->SetPosition(transform()->position() + delta);
  PlaceObject(pass.end);
  flags_ = pass.flags;
  isGrounded_ = (flags_ & CollidedBelow) != 0;
  float dt = Time::deltaTime();
  velocity_ = dt > 0.0f ? delta / dt : Vector3{};
  return flags_;
}

bool CharacterController::SimpleMove(Vector3 speed) {
  float dt = Time::deltaTime();
  // Gravity is still added after this reset, so a grounded character keeps a slight downward
  // motion: at -9.81 and a 0.02 s frame the speed is -0.1962. Off the ground the speed builds up
  // from frame to frame.
  if (isGrounded_) simpleFallSpeed_ = 0.0f;
  simpleFallSpeed_ += world() ? world()->gravity().y * dt : -9.81f * dt;
  Move(Vector3(speed.x, simpleFallSpeed_, speed.z) * dt);
  return isGrounded_;
}

}  // namespace bf
