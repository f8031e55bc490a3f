// Base of every projectile: flies straight along its forward axis at `speed`, ages, and goes
// back to its pool at the end of its lifetime or when something enters its trigger volume.
// Only the copy on the device that owns the firing weapon (`isOriginal`) deals damage.
#pragma once

#include "data/game_types.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "weapons/pooled_object.h"

namespace bf {

class NetworkView;

class BaseBulletScript : public PooledObject {
 public:
  float speed = 50;
  float damage = 5;
  int parentViewID = 0;
  BulletType type = BulletType::GunBullet;
  bool isCollider = false;
  bool isOriginal = false;
  float rayLength = 1.5f;
  float lifeTime = 2;
  float lifeCounter = 0;
  int targetLayers = Physics::DefaultRaycastLayers;
  Ref<NetworkView> parentView;

  void OnSpawn() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  virtual void UpdatePosition();
  virtual void ShowBulletBoom();
  virtual void RaycastForTarget() {}
  virtual void SetDamage(float val) { damage = val; }

 protected:
  // Adds the frame time to the age; recycles once the lifetime is over.
  void AgeCheck();
  // The firing owner's view is absent or ours: this device decides the damage.
  bool OwnerIsLocalOrNone() const;
};

}  // namespace bf
