// The physics world of one device (a DeviceSystem on Bullet): holds the colliders, bodies,
// character capsules and vehicles, steps the simulation once per fixed step and then tells the
// objects' components about trigger enter/exit and collision enter.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/device_system.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace bf {

class Collider;

class GameObject;
class Rigidbody;
class WheelVehicle;

class PhysicsWorld : public DeviceSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of the current device / of an object's device, created on first use.
  static PhysicsWorld& Current();
  static PhysicsWorld& Of(const GameObject* go);

  void FixedStep(float dt) override;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  bool queriesHitTriggers = true;

  // Layer matrix (symmetric, 32 × 32) and ignored collider pairs.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;
  void IgnoreCollision(Collider* a, Collider* b, bool ignore);
  bool IsIgnored(const Collider* a, const Collider* b) const;

  // Queries; see Physics.
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask, QueryTriggerInteraction q,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                     QueryTriggerInteraction q);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int mask,
                  QueryTriggerInteraction q, RaycastHit* hit);
  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask, QueryTriggerInteraction q);
  // Pushes moved transforms and changed shapes into Bullet.
  void SyncTransforms();

  // Registration by the components (on enable / disable).
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  void Register(WheelVehicle* v);
  void Unregister(WheelVehicle* v);
  void OnShapeChanged(Collider* c);

  // Internal: resolves a Bullet object (and compound child) to its collider.
  static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
  // Internal: whether a collider's object may touch another collider (layers, ignored pairs,
  // own hierarchy excluded by the caller).
  bool MayCollide(const Collider* a, const Collider* b) const;
  bool ObjectsIgnored(const btCollisionObject* a, const btCollisionObject* b) const;
  // The Bullet object a collider lives in (its own, or its body's), if any.
  static btCollisionObject* ObjectOf(const Collider* c);
  // Recreates an object's broadphase entry so pair filtering is decided again.
  void RefreshProxy(btCollisionObject* obj);
  bool Accepts(const Collider* c, int mask, bool hitTriggers) const;
  bool HitTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  }
  btDiscreteDynamicsWorld* bullet() const;
  // Counters for tests and benchmarks.
  long long stepCount() const { return stepCount_; }
  size_t colliderCount() const { return standalone_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  size_t triggerPairCount() const { return triggerPairs_.size(); }

 private:
  struct Impl;
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Pair {
    Ref<Collider> a, b;
  };

  void AttachCollider(Collider* c);
  void DetachCollider(Collider* c);
  void AddStandalone(Collider* c);
  void RemoveStandalone(Collider* c);
  void RebindHierarchy(Rigidbody* rb);
  void SyncStandalone(Collider* c);
  Rigidbody* FindBody(const Collider* c) const;
  void DetectTriggers(std::vector<std::pair<Pair, bool>>& events);
  struct CollisionEvent {
    Pair pair;
    std::vector<ContactPoint> contacts;
    bool enter = true;
  };
  void DetectCollisions(std::vector<CollisionEvent>& events);
  void DeliverTrigger(Collider* receiverSide, Collider* other, bool enter);
  void DeliverCollision(Collider* self, Collider* other, const std::vector<ContactPoint>& contacts, bool flip,
                        bool enter);
  void DropPairs(Collider* c, bool sendExits);
  static PairKey KeyOf(const Collider* a, const Collider* b);

  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<uint32_t, 32> layerMatrix_;
  std::set<PairKey> ignored_;
  std::vector<Collider*> standalone_;
  std::vector<Rigidbody*> bodies_;
  std::vector<WheelVehicle*> vehicles_;
  std::map<PairKey, Pair> triggerPairs_;
  std::map<PairKey, Pair> touchingPairs_;
  long long stepCount_ = 0;
  bool stepping_ = false;
};

}  // namespace bf
