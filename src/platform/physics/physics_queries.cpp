// Ray, sphere-sweep and overlap queries of the physics world, and the static Physics façade.
#include <algorithm>
#include <map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bf {

namespace {

// Object-level pre-check shared by the query callbacks; the per-collider check follows.
bool MayContain(const PhysicsWorld& w, const btBroadphaseProxy* proxy, int mask, bool triggers) {
  // The proxy covers one whole Bullet object, and its user index tells what the user pointer may
  // be cast to. A body can carry several colliders on different layers, so it passes here and
  // addSingleResult filters it by child. A standalone collider is settled at once, and an object
  // with another tag stays out of the queries.
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (obj->getUserIndex() == kTagBody) return true;
  if (obj->getUserIndex() != kTagCollider) return false;
  return w.Accepts(static_cast<const Collider*>(obj->getUserPointer()), mask, triggers);
}

// Bullet puts the child number of a compound shape in the triangle index field, and ColliderOf
// uses it to find the collider on a body. A hit reported without shape info, such as the box hits
// of FastRayWalk, gives -1.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Collects ray hits in one of two modes. With `all` unset it keeps the nearest hit in `best` and
// lowers m_closestHitFraction, so that farther shapes drop out early. With `all` set the fraction
// stays at its initial 1, because lowering it would lose the colliders behind the first one.
struct RayCallback : public btCollisionWorld::RayResultCallback {
  const PhysicsWorld& world;
  int mask;
  bool triggers;
  bool all;
  btVector3 from, to;
  std::map<Collider*, RaycastHit> hits;
  RaycastHit best;
  bool found = false;

  RayCallback(const PhysicsWorld& w, int m, bool t, bool a, btVector3 f, btVector3 e)
      : world(w), mask(m), triggers(t), all(a), from(f), to(e) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayContain(world, proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
    // A refused collider must leave the fraction alone, otherwise it would hide an accepted one
    // behind it.
    if (!world.Accepts(c, mask, triggers)) return m_closestHitFraction;
    // Bullet gives some normals in the object's frame; those are turned by the object's rotation
    // before they are stored.
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    // The fraction runs from 0 at `from` to 1 at `to`: on a ray of length 10, a fraction of 0.25
    // gives a point and a distance 2.5 along it.
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.normal = FromBt(n.safeNormalize());
    hit.distance = (to - from).length() * r.m_hitFraction;
    hit.collider = c;
    if (all) {
      // A mesh or a compound can report the same collider several times, so the map holds one
      // entry for each collider and a nearer hit replaces the stored one.
      auto [it, fresh] = hits.try_emplace(c, hit);
      if (!fresh && hit.distance < it->second.distance) it->second = hit;
      return m_closestHitFraction;
    }
    // The fraction starts at 1, so a hit exactly at the ray's end is not smaller than it; `!found`
    // lets such a hit in when it is the first. Of two equal hits, the earlier one stays.
    if (r.m_hitFraction < m_closestHitFraction || !found) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = hit;
      found = true;
    }
    return m_closestHitFraction;
  }
};

// Nearest-hit collector for a swept sphere, with the same filter and the same end-of-path rule as
// RayCallback. `length` must be the length of the sweep in world units, since it turns Bullet's
// fraction into a distance.
struct SweepCallback : public btCollisionWorld::ConvexResultCallback {
  const PhysicsWorld& world;
  int mask;
  bool triggers;
  float length;
  RaycastHit best;
  bool found = false;

  SweepCallback(const PhysicsWorld& w, int m, bool t, float len)
      : world(w), mask(m), triggers(t), length(len) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayContain(world, proxy, mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
    if (!world.Accepts(c, mask, triggers)) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction || !found) {
      m_closestHitFraction = r.m_hitFraction;
      btVector3 n = normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Despite the field's name, Bullet gives a sweep's contact point in world space, so only the
      // normal may need turning.
      best.point = FromBt(r.m_hitPointLocal);
      best.normal = FromBt(n.safeNormalize());
      best.distance = length * r.m_hitFraction;
      best.collider = c;
      found = true;
    }
    return m_closestHitFraction;
  }
};

struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
  const PhysicsWorld& world;
  const btCollisionObject* probe;
  int mask;
  bool triggers;
  std::vector<Collider*> found;

  OverlapCallback(const PhysicsWorld& w, const btCollisionObject* p, int m, bool t)
      : world(w), probe(p), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return MayContain(world, proxy, mask, triggers);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points of shapes that are merely close. A positive distance is a gap, so
    // only touching or penetrating contacts count.
    if (cp.getDistance() > 0.0f) return 0;
    // The probe can come in as either side of the pair. The child index has to be taken from the
    // same side as the other object, or the wrong collider of a body would be looked up.
    bool probeFirst = w0->getCollisionObject() == probe;
    const btCollisionObject* obj = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
    Collider* c = PhysicsWorld::ColliderOf(obj, probeFirst ? index1 : index0);
    // One collider can yield several contact points, hence the search before it is added.
    if (world.Accepts(c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

// Ray against a box in its own frame (slab test). Rays that start inside see nothing of it.
bool RayBox(const btCollisionObject* obj, const btBoxShape& box, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  const btTransform& x = obj->getWorldTransform();
  btTransform inv = x.inverse();
  // Working in the box's frame makes its faces axis-aligned. `d` spans the whole ray and is not
  // normalized, so the t values below are ray fractions already.
  btVector3 o = inv * from, d = inv.getBasis() * (to - from);
  btVector3 h = box.getHalfExtentsWithMargin();
  // The interval [tmin, tmax] is the part of the ray inside all slabs so far. Example: half
  // extents 1 and a ray from z = -5 to z = 5 give t1 = 0.4 and t2 = 0.6 on z, so the fraction is
  // 0.4 (4 units) and the normal is -z.
  btScalar tmin = 0, tmax = 1;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, and dividing by its near-zero
    // component would be useless. It misses if it starts outside the slab; otherwise this axis
    // sets no limit.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    btScalar inv_d = 1.0f / d[i];
    btScalar t1 = (-h[i] - o[i]) * inv_d, t2 = (h[i] - o[i]) * inv_d;
    float s = -1;
    // Going down the axis, the ray enters through the positive face: the two crossings swap and
    // the normal's sign turns to +1.
    if (t1 > t2) std::swap(t1, t2), s = 1;
    // `axis` and `sign` follow the latest entry, which is the face where the ray really gets into
    // the box.
    if (t1 > tmin) tmin = t1, axis = i, sign = s;
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // No entry lay past the start. This also covers a ray that starts exactly on a face and heads
  // inward, as its t1 of 0 is not greater than tmin.
  if (axis < 0) return false;  // the ray starts inside
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = tmin;
  normal = x.getBasis() * n;
  return true;
}

// Walks the broadphase itself so boxes, the bulk of a map, get an exact test that costs a
// fraction of the general convex cast.
struct FastRayWalk : public btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromX, toX;
  btCollisionWorld::RayResultCallback& result;
  FastRayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& r)
      : from(f), to(t), result(r) {
    fromX.setIdentity();
    fromX.setOrigin(f);
    toX.setIdentity();
    toX.setOrigin(t);
    // The two ends must be apart, as the direction is divided by their distance. The inverse
    // direction, signs and m_lambda_max are what Bullet's tree walk reads for its bounding box
    // tests, so they have to be set before rayTest; a zero component gets a huge inverse instead
    // of a division by zero.
    btVector3 dir = (t - f).normalized();
    m_rayDirectionInverse[0] = dir[0] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[0];
    m_rayDirectionInverse[1] = dir[1] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[1];
    m_rayDirectionInverse[2] = dir[2] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[2];
    m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
    m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
    m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
    m_lambda_max = dir.dot(t - f);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start, so the remaining objects are skipped.
    if (result.m_closestHitFraction == 0.0f) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(obj->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    // Applies only when the object's own shape is a box. A box inside a compound takes the general
    // path below, which also supplies its child index.
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btScalar fraction;
      btVector3 normal;
      // `<=` rather than `<` lets a hit at fraction 1 reach the callback, which decides about
      // ties. RayBox has already turned the normal to world space, hence the `true`.
      if (RayBox(obj, *static_cast<const btBoxShape*>(shape), from, to, fraction, normal) &&
          fraction <= result.m_closestHitFraction) {
        btCollisionWorld::LocalRayResult r(obj, nullptr, normal, fraction);
        result.addSingleResult(r, true);
      }
      return true;
    }
    btCollisionWorld::rayTestSingle(fromX, toX, obj, shape, obj->getWorldTransform(), result);
    return true;
  }
};

// Validates a ray; false for rays that cannot hit anything.
bool PrepareRay(Vector3 origin, Vector3& direction, float& maxDistance) {
  // An infinite distance is allowed and gets cut to kMaxDistance below; NaN, zero and negative
  // ones are refused.
  if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance) || maxDistance <= 0.0f)
    return false;
  // With a unit direction, maxDistance is the ray's true length, which the callers rely on when
  // they build the end point.
  direction = direction.normalized();
  if (direction.sqrMagnitude() == 0.0f) return false;
  maxDistance = std::min(maxDistance, Physics::kMaxDistance);
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                           QueryTriggerInteraction q, RaycastHit* hit) {
  if (!PrepareRay(origin, direction, maxDistance)) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
  RayCallback cb(*this, mask, HitTriggers(q), false, from, to);
  FastRayWalk walk(from, to, cb);
  bullet()->getBroadphase()->rayTest(from, to, walk);
  // On a miss the caller's `hit` keeps its old contents.
  if (cb.found && hit) *hit = cb.best;
  return cb.found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                                 int mask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> out;
  if (!PrepareRay(origin, direction, maxDistance)) return out;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
  RayCallback cb(*this, mask, HitTriggers(q), true, from, to);
  FastRayWalk walk(from, to, cb);
  bullet()->getBroadphase()->rayTest(from, to, walk);
  // The map is ordered by pointer, which says nothing about distance, so the sort is needed.
  // FlightModel::altitudeOverGround relies on nearest first: it takes the first hit that is not
  // its own body. Equal distances fall back to the instance id to keep the order stable.
  for (auto& [c, h] : cb.hits) out.push_back(h);
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance
                                    : a.collider->GetInstanceID() < b.collider->GetInstanceID();
  });
  return out;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int mask,
                              QueryTriggerInteraction q, RaycastHit* hit) {
  if (!std::isfinite(radius) || radius <= 0.0f) return false;
  if (!PrepareRay(origin, direction, maxDistance)) return false;
  btSphereShape sphere(radius);
  btTransform from = ToBt(origin, Quaternion::identity());
  btTransform to = ToBt(origin + direction * maxDistance, Quaternion::identity());
  // PrepareRay has already cut maxDistance, so the length given here matches the sweep from `from`
  // to `to`.
  SweepCallback cb(*this, mask, HitTriggers(q), maxDistance);
  bullet()->convexSweepTest(&sphere, from, to, cb);
  if (cb.found && hit) *hit = cb.best;
  return cb.found;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int mask,
                                                   QueryTriggerInteraction q) {
  if (!center.IsFinite() || !std::isfinite(radius) || radius <= 0.0f) return {};
  btSphereShape sphere(radius);
  // The probe is a temporary object that is never added to the world; contactTest only compares it
  // with what is there.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(ToBt(center, Quaternion::identity()));
  OverlapCallback cb(*this, &probe, mask, HitTriggers(q));
  bullet()->contactTest(&probe, cb);
  // Contacts arrive in whatever order Bullet finds them; sorting by instance id makes the result
  // repeatable.
  std::sort(cb.found.begin(), cb.found.end(),
            [](Collider* a, Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
  return cb.found;
}

// ---- RaycastHit and Collision helpers ----

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
// Null both without a hit and for a collider that has no body, so a null result does not mean that
// nothing was hit.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

// ---- the façade ----

bool Physics::Raycast(Vector3 o, Vector3 d, float maxDistance, int mask, QueryTriggerInteraction q) {
  return PhysicsWorld::Current().Raycast(o, d, maxDistance, mask, q, nullptr);
}
bool Physics::Raycast(Vector3 o, Vector3 d, RaycastHit& hit, float maxDistance, int mask,
                      QueryTriggerInteraction q) {
  return PhysicsWorld::Current().Raycast(o, d, maxDistance, mask, q, &hit);
}
std::vector<RaycastHit> Physics::RaycastAll(Vector3 o, Vector3 d, float maxDistance, int mask,
                                            QueryTriggerInteraction q) {
  return PhysicsWorld::Current().RaycastAll(o, d, maxDistance, mask, q);
}
bool Physics::Linecast(Vector3 start, Vector3 end, int mask, QueryTriggerInteraction q) {
  // Only there to select the overload that does the work; its contents are dropped.
  RaycastHit hit;
  return Linecast(start, end, hit, mask, q);
}
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int mask, QueryTriggerInteraction q) {
  // The unnormalized difference serves as direction and its length as range: from the origin to
  // (0, -4, 0) the ray points down and reaches 4. With start equal to end the range is 0 and the
  // result is false.
  Vector3 d = end - start;
  return PhysicsWorld::Current().Raycast(start, d, d.magnitude(), mask, q, &hit);
}
bool Physics::SphereCast(Vector3 o, float radius, Vector3 d, RaycastHit& hit, float maxDistance, int mask,
                         QueryTriggerInteraction q) {
  return PhysicsWorld::Current().SphereCast(o, radius, d, maxDistance, mask, q, &hit);
}
std::vector<Collider*> Physics::OverlapSphere(Vector3 c, float radius, int mask, QueryTriggerInteraction q) {
  return PhysicsWorld::Current().OverlapSphere(c, radius, mask, q);
}
// Builds the full overlap list just to see whether it is empty. By default it leaves out the
// "ignore raycast" layer, which OverlapSphere includes, so the two can disagree when called
// without a mask.
bool Physics::CheckSphere(Vector3 c, float radius, int mask, QueryTriggerInteraction q) {
  return !OverlapSphere(c, radius, mask, q).empty();
}
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  PhysicsWorld::Current().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  return PhysicsWorld::Current().IsIgnored(a, b);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(a, b, ignore);
}
// The world stores the opposite question, whether the layers do collide, hence the negation.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !PhysicsWorld::Current().LayersCollide(a, b); }
Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Current().queriesHitTriggers = value; }
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace bf
