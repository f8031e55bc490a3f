// A simulated body. Its solid colliders (on its object and on children without a body of their
// own) form one compound shape. Dynamic bodies are moved by the simulation and write their pose
// back to the transform after every fixed step; kinematic bodies follow their transform (or
// MovePosition/MoveRotation) and push dynamic ones out of the way.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace bf {

class Collider;
class PhysicsWorld;
struct BodyMotionState;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Bit flags; combine with |.
enum RigidbodyConstraints : int {
  RigidbodyConstraintsNone = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // Read at every fixed step.
  float drag = 0.0f;                // linear velocity loses drag × dt of itself per step
  float angularDrag = 0.05f;        // the same for angular velocity
  float maxAngularVelocity = 7.0f;  // radians per second

  // Sliding friction of the body's surfaces (multiplied with what it touches); low for a body
  // that rolls on wheels it does not simulate.
  float friction() const { return friction_; }
  void SetFriction(float value);

  float mass() const { return mass_; }
  void SetMass(float value);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  int constraints() const { return constraints_; }
  void SetConstraints(int flags);

  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(Vector3 w);
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 worldCenterOfMass() const { return position(); }
  // Velocity of a world point of the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);

  // Kinematic bodies get there during the next step (pushing what is in the way); dynamic ones
  // are placed there at the next step.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  // Internal: the physics world's view.
  btRigidBody* bulletBody() const { return body_.get(); }
  const std::vector<Collider*>& colliders() const { return colliders_; }
  Collider* ColliderAt(int childIndex) const;
  Vector3 preStepVelocity() const { return preStepVelocity_; }

 private:
  friend class PhysicsWorld;
  bool Usable(const char* what) const;  // a dynamic body in a world, or a log line
  void ApplyMassAndFlags();
  void PreStep(float dt);
  void PostStep();
  void RebuildShape();
  void CreateBody();
  void DestroyBody();
  void Readd();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float friction_ = 0.5f;
  int constraints_ = RigidbodyConstraintsNone;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<BodyMotionState> motion_;
  std::unique_ptr<btCollisionShape> placeholder_;
  std::vector<Collider*> colliders_;  // solid colliders of the body
  std::vector<Collider*> children_;   // by compound child index
  bool shapeDirty_ = true;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
  Vector3 pendingAngularAcceleration_;
  Vector3 preStepVelocity_;
  Vector3 lastGoodPosition_;
  Quaternion lastGoodRotation_;
  unsigned syncedVersion_ = ~0u;
  int registryIndex_ = -1;
};

}  // namespace bf
