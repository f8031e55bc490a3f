// The kinematic capsule that moves characters: Move(offset) sweeps the upright capsule through
// the world, slides along what it meets, climbs steps up to `stepOffset`, refuses slopes
// steeper than `slopeLimit` and reports whether the move ended on ground. It is a collider, so
// bodies bounce off it, it enters and leaves trigger volumes, and disabling it takes it out.
#pragma once

#include "platform/physics/collider.h"

namespace bf {

// Bit flags of what the last move touched.
enum CollisionFlags : int { CollisionNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
 public:
  CharacterController() = default;
  CharacterController(const CharacterController&) = default;

  // Read at every move.
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;   // highest step climbed, units
  float skinWidth = 0.08f;   // gap kept to surfaces is a fraction of this
  float minMoveDistance = 0.0f;

  float radius() const { return radius_; }
  void SetRadius(float value);
  float height() const { return height_; }
  void SetHeight(float value);

  // Moves by `motion` (world units) against the world; returns what it touched.
  int Move(Vector3 motion);
  // Moves horizontally at `speed` (units/s, y ignored) for this frame with gravity applied;
  // returns isGrounded.
  bool SimpleMove(Vector3 speed);

  bool isGrounded() const { return isGrounded_; }
  // Displacement of the last move over the frame time.
  Vector3 velocity() const { return velocity_; }
  int collisionFlags() const { return flags_; }

  bool IsController() const override { return true; }
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;
  Quaternion ShapeWorldRotation() const override { return Quaternion::identity(); }
  void OnDisable() override;

 private:
  struct Sweep;
  struct Pass;
  float ScaledRadius() const;
  float ScaledHeight() const;
  bool Cast(Vector3 from, Vector3 dir, float dist, Sweep& out) const;
  Vector3 Depenetrate(Vector3 pos) const;
  bool Walkable(Vector3 normal) const;
  Pass Attempt(Vector3 start, Vector3 horizontal, float vertical, float step) const;
  void PlaceObject(Vector3 center);

  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool isGrounded_ = false;
  Vector3 velocity_;
  int flags_ = CollisionNone;
  float simpleFallSpeed_ = 0.0f;
  bool warnedInactive_ = false;
};

}  // namespace bf
