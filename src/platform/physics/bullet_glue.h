// Inside the physics module only: Bullet headers, conversions between our math types and
// Bullet's, and the tags that tie Bullet objects back to our components.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>

#include "platform/core/math.h"

namespace bf {

class Collider;
class Rigidbody;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, const Quaternion& q) { return btTransform(ToBt(q.normalized()), ToBt(p)); }

// What a Bullet object's user pointer holds, told apart by its user index.
enum BulletTag : int { kTagNone = 0, kTagCollider = 1, kTagBody = 2 };

inline bool IsFinite(float f) { return std::isfinite(f); }

// Motion state of a body: Bullet reads kinematic targets from it.
struct BodyMotionState : public btMotionState {
  btTransform transform = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = transform; }
  void setWorldTransform(const btTransform& in) override { transform = in; }
};

// Size rules shared by the shapes: non-finite settings are refused, sizes at or below zero are
// clamped to kMinExtent; both with a log line naming the object.
constexpr float kMinExtent = 1e-3f;
bool CheckExtent(float& value, const char* what, const Collider& owner);
Vector3 AbsScale(Vector3 scale);
// A capsule of total `height` along axis 0/1/2 (X/Y/Z).
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis);

}  // namespace bf
