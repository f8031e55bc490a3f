// Base of every collider: a shape that follows its object's transform and scale, solid or a
// trigger volume. Solid colliders under a Rigidbody move with that body; the others are static
// (or carried by their transform) and take part in queries and trigger contacts.
#pragma once

#include <memory>

#include "platform/core/bounds.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

class btCollisionShape;
class btCollisionObject;

namespace bf {

class PhysicsWorld;
class Rigidbody;

// Axis-aligned box in world space.

class Collider : public Component {
 public:
  Collider();
  // Copies the settings, not the physics state.
  Collider(const Collider& other);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  // Offset of the shape in the object's local frame.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 value);

  // The body this collider belongs to (nearest enabled Rigidbody in its parents), or null.
  Rigidbody* attachedRigidbody() const { return attached_; }
  // World bounds of the shape as placed now; empty (size 0 at the object) without a shape.
  Bounds bounds() const;
  // True while the collider is part of its device's physics world.
  bool inWorld() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  // Internal: shape and pose for the physics world.
  virtual bool IsController() const { return false; }
  // Builds the shape for the object's absolute scale; null (after a log line) when the
  // settings cannot make a sound shape.
  virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const = 0;
  // Pose of the shape's origin in world space.
  virtual Vector3 ShapeWorldPosition() const;
  virtual Quaternion ShapeWorldRotation() const;

 protected:
  // Settings changed: the world rebuilds the shape at its next sync.
  void MarkShapeDirty();
  PhysicsWorld* world() const { return world_; }
  btCollisionObject* collisionObject() const { return object_.get(); }

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  bool isTrigger_ = false;
  Vector3 center_{};

  // Physics world state.
  PhysicsWorld* world_ = nullptr;
  Rigidbody* attached_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // standalone object when not part of a body
  int standaloneIndex_ = -1;
  int childIndex_ = -1;  // index in the attached body's compound
  unsigned syncedVersion_ = ~0u;
  Vector3 syncedScale_{};
  int syncedLayer_ = -1;
  bool shapeDirty_ = true;
  bool badPoseLogged_ = false;
};

}  // namespace bf
