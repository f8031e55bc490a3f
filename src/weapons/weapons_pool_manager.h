// The match-wide factory of projectiles, thrown grenades and hit effects, over the object
// pools. One per match scene, reached through its static instance.
#pragma once

#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "weapons/base_bullet_script.h"

namespace bf {

class NetworkView;
class WeaponsPoolManager;

struct WeaponsPoolManagerStatics {
  WeaponsPoolManager* instance = nullptr;
};

class WeaponsPoolManager : public Component {
 public:
  static WeaponsPoolManager* instance();

  // Object templates by name; the defaults are the templates RegisterWeaponTemplates() makes.
  std::string GunBulletTemplate = "GunBullet";
  std::string Missile_1Template = "Missile_1";
  std::string GrenadeTemplate = "Grenade";
  std::string SmokeGrenadeTemplate = "SmokeGrenade";
  std::string MolotovGrenadeTemplate = "MolotovGrenade";
  std::string ArrowTemplate = "Arrow";
  std::string BlasterBulletTemplate = "BlasterBullet";
  std::string GrenadeGunBulletTemplate = "GrenadeGunBullet";
  std::string bulletHoleTemplate = "BulletHole";
  std::string playerHitBulletHole = "PlayerHitBulletHole";
  std::string bloodParticlesTemplate = "BloodParticles";
  std::string bulletParticlesTemplate = "BulletParticles";
  std::string missile1ExplosionTemplate = "Missile1Explosion";
  std::string grenadeExplosionTemplate = "GrenadeExplosion";
  std::string smokeGrenadeExplosionTemplate = "SmokeGrenadeExplosion";
  std::string molotovGrenadeExplosionTemplate = "MolotovGrenadeExplosion";
  std::string carFire = "CarFire";
  std::string carExplosion = "CarExplosion";
  std::string floorTriggerTemplate;
  std::vector<std::string> PlayerKillFXs{"PlayerKillFX"};

  // Scratch references of the last spawn.
  Ref<BaseBulletScript> bullet;
  Ref<GameObject> fx, bulletParticles, hole;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  BaseBulletScript* Shoot(BulletType bulletType, Vector3 pos, Quaternion rot, NetworkView* parentView,
                          bool isOriginal);
  // Spawns the kind's projectile, tells it its owner and starts it; its component of type T.
  template <class T>
  T* CreateBullet(BulletType bulletType, Vector3 pos, Quaternion rot, NetworkView* parentView,
                  bool isOriginal) {
    BaseBulletScript* b = SpawnBullet(bulletType, pos, rot, parentView, isOriginal);
    return b ? dynamic_cast<T*>(b) : nullptr;
  }
  // The thrown grenade of kind 2, 4 or 5; null for any other kind.
  GameObject* SpawnGrenade(Vector3 pos, Quaternion dir, uint8_t grenadeType);

  void ShowBulletHitFX(Vector3 pos, Vector3 flowDir, BulletType bulletType);
  void ShowBloodParticles(Vector3 pos, Vector3 flowDir);
  // The big blast of a vehicle or an explosive prop (2 s).
  void ShowCarExplosion(Vector3 pos, Quaternion rot);
  void ShowBulletHole(const RaycastHit& hitInfo, bool isOnPlayer);
  GameObject* PlayPlayerKillFX();
  void RecycleAfter(float time, GameObject* go);

  // The projectile template of a kind for CreateBullet; empty for the hand-grenade-only kinds.
  const std::string& BulletTemplateFor(BulletType type) const;
  // The grenade template of a kind for SpawnGrenade; empty for the other kinds.
  const std::string& GrenadeTemplateFor(BulletType type) const;

 private:
  BaseBulletScript* SpawnBullet(BulletType bulletType, Vector3 pos, Quaternion rot, NetworkView* parentView,
                                bool isOriginal);
  Sequence RecycleLater(float time, Ref<GameObject> go);
};

}  // namespace bf
