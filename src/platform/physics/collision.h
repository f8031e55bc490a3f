// What a collision callback is told: the other collider, its body and object, the contact
// points and how fast the two were approaching.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace bf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  // Points from the other collider toward the one receiving the callback.
  Vector3 normal;
  float separation = 0.0f;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  // Velocity of the other side relative to the receiver, taken before the step resolved the
  // contact (a ball dropped on the floor is told an upward relative velocity).
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;

  GameObject* gameObject() const;
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int i) const { return contacts.at(i); }
};

}  // namespace bf
