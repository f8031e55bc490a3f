// Object pools by template name: frequent short-lived objects (projectiles, hit effects,
// damage numbers) are reused instead of built and destroyed each time. One set of pools per
// device.
#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace bf {

// Static accessors over Device::Current()'s pools.
//   ObjectPool::CreatePool("GunBullet", 30);
//   GameObject* b = ObjectPool::Spawn("GunBullet", muzzle, rot);  // pooled or fresh
//   ObjectPool::Recycle(b);  // back to its pool, or destroyed when it came from none
class ObjectPool {
 public:
  // Makes sure the template has a pool holding at least `initialSize` objects (spawned ones
  // count). Waiting objects are built inactive: their Awake runs at their first spawn.
  static void CreatePool(const std::string& templateName, int initialSize);
  static bool HasPool(const std::string& templateName);

  // Takes a waiting object of the template's pool (the pool grows when none waits) and
  // activates it at the pose; a template without a pool is instantiated fresh. nullptr (and
  // a log line) when the template is unknown. The pose is in world space; a parent is
  // attached first.
  static GameObject* Spawn(const std::string& templateName);
  static GameObject* Spawn(const std::string& templateName, Vector3 position, Quaternion rotation);
  static GameObject* Spawn(const std::string& templateName, Transform* parent, Vector3 position,
                           Quaternion rotation);
  // The spawned object's component of type T (nullptr when it has none).
  template <class T>
  static T* Spawn(const std::string& templateName, Vector3 position, Quaternion rotation) {
    GameObject* go = Spawn(templateName, position, rotation);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // Returns a pooled object to its pool: it is deactivated (its components get OnDisable and
  // their sequences end) and detached from its parent. An object that came from no pool is
  // destroyed. Recycling an object that is already waiting, or nullptr, does nothing.
  static void Recycle(GameObject* go);
  static void Recycle(Component* c) {
    if (c) Recycle(c->gameObject());
  }
  // Recycles every spawned object of the template's pool.
  static void RecycleAll(const std::string& templateName);

  // Whether the object belongs to a pool (waiting or spawned).
  static bool IsPooled(const GameObject* go);
  // Whether the object belongs to a pool and is out of it now.
  static bool IsSpawned(const GameObject* go);
  // Objects of the template's pool that wait / that are out; 0 without a pool.
  static int CountWaiting(const std::string& templateName);
  static int CountSpawned(const std::string& templateName);
  // Destroys the waiting objects of the template's pool (spawned ones stay spawned and are
  // still recycled into the pool).
  static void DestroyWaiting(const std::string& templateName);
};

}  // namespace bf
