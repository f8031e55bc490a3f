// Static physics queries and settings over the current device's physics world: ray, line and
// sphere casts, sphere overlaps, the layer collision matrix and ignored collider pairs.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Whether trigger volumes count for a query. UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Collider* collider = nullptr;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

// Layer bit masks: bit n stands for layer n (0..31).
struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr int GetMask(int layer) { return layer >= 0 && layer < kLayerCount ? int(1u << layer) : 0; }
  template <class... Layers>
  static constexpr int GetMask(int first, Layers... rest) {
    return GetMask(first) | GetMask(rest...);
  }
};

class Physics {
 public:
  static constexpr int AllLayers = ~0;
  // Every layer except "ignore raycast" (2).
  static constexpr int DefaultRaycastLayers = ~(1 << LayerMask::IgnoreRaycastLayer);
  static constexpr float kMaxDistance = 1e6f;

  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kMaxDistance,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kMaxDistance,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider along the ray (one hit each), nearest first.
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = kMaxDistance,
      int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along the ray; the hit point is where the sphere first touches.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kMaxDistance, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Colliders touching or inside the sphere, each once, in the order they were created.
  static std::vector<Collider*> OverlapSphere(
      Vector3 center, float radius, int layerMask = AllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Collisions (and trigger contacts) between the two colliders stop or resume.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  // Whether queries count trigger volumes when asked with UseGlobal (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  // Pushes transform changes made since the last step into the world before a query.
  static void SyncTransforms();
};

}  // namespace bf
