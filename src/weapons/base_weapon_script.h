// Base of every weapon a character holds or a vehicle mounts: the firing cycle, muzzle choice,
// aiming and spread of each projectile, the magazine and its reload, effects and sounds, the
// link to the weapon's catalog record, and what the drawn weapon tells the HUD.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "data/gun_info.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Animator;
class BaseBulletScript;
class IShootable;
class IWeaponHolder;
class IWeaponSound;
class NetworkView;
class ParticleSystem;
class PlayerWeaponManager;
class ShopItem;
class Transform;

class BaseWeaponScript : public Component {
 public:
  WeaponClass weaponClass = WeaponClass::Gun;
  WeaponMenuCategory weaponMenuCategory = WeaponMenuCategory::Cat1;
  BulletType bulletType = BulletType::GunBullet;
  ShootBtnMode shootBtnMode = ShootBtnMode::ShootOnDown;
  std::vector<Ref<GameObject>> bulletPivots;
  ShootType shootType = ShootType::SingleOne;
  bool showCrosshair = true;
  bool hasSniperMode = false;
  float animIndex = 0;
  bool isActiveBattleRoyale = false;
  Ref<NetworkView> parentNetworkView;
  float shootDuration = 0.1f;
  float autoshootAimDelay = 0.08f;
  float pivotShoulderLengthFPS = 0.65f;
  float pivotHeight = 1.5f;
  float spineRotationOffset = -0.12f;
  int MAX_AMMO = 50;
  int _findedAmmoBonusCount = 6;
  Ref<Component> shootSound;  // an IWeaponSound
  std::string dryFireClip;
  std::string reloadSound;
  bool isShooting = false;
  bool isLoopSound = false;
  bool isLoopShooting = false;
  bool hasShootCycle = false;
  float shootStartTime = 0;
  Ref<Animator> animator;
  Ref<Component> shootRPCDelegate;  // an IShootable
  Ref<BaseBulletScript> currentBullet;
  std::vector<Ref<ParticleSystem>> muzzleFlashes;
  Ref<ParticleSystem> shellFX;
  bool doNotOvveridePivotDir = false;
  Ref<GameObject> fpsCameraPivot;
  bool continueSootAfterReload = true;
  int shootedBulletsCount = 0;
  bool isReloading = false;
  // Scratch values of the last projectile creation.
  Quaternion rot;
  Ref<GameObject> bulletPivot;
  Vector3 locAngles;

  // Properties.
  int ammo() const { return _ammo; }
  void SetAmmo(int value) { _ammo = value; }
  float damage();
  int parentViewID() const;
  const std::string& gunId() const;
  ShopItem* myShopItem();
  // The catalog record, bound on first use; null when the catalog has none for this id.
  GunInfo* gunInfo();
  // A record of the weapon's own, used instead of the catalog's (turrets).
  void SetGunInfo(GunInfo info);
  // The holder's weapon set (none for a vehicle gun) and the holder's side of the game.
  PlayerWeaponManager* weaponSet() const { return weaponSet_.get(); }
  IWeaponHolder* holder() const;
  IWeaponSound* sound() const;
  IShootable* shootDelegate() const;
  // The weapon's owner (its character or vehicle) is driven by this device.
  bool OwnerIsLocal() const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void Show(bool val);
  virtual void StartShooting(float holdStrength);
  virtual void StopShooting();
  virtual void PushBullet();
  virtual void CreateBullet(int bulletPivotIndex);
  virtual void ShootFromRPC(Vector3 pos, Vector3 rot, float timeSince);
  virtual void ThrowFromRPC(Vector3 /*pos*/, Vector3 /*rot*/, float /*strength*/) {}
  virtual bool OnFindAmmo();

  void OnShootCycleEnded();
  void Reload();
  void OnReload() { StopShooting(); }
  void PlayReloadSound();
  void OnReloadFinished();
  void StopReloading() { isReloading = false; }
  void ResetAmmoCount();
  void OnPlyerThrowGrenade();
  void UpdateAmmoUI();
  void UpdateIconUI();
  void CustomizeCamFollows();
  void PlayMuzzleFlashes(bool play);
  void PlayShellFX(bool play);
  void PlayShootSound() {}
  void ThrowCartrige() {}
  void OnShootLoopEnd() {}

 protected:
  // The direction a new projectile leaves muzzle `pivot` in (owner shots meet at the aim point).
  Quaternion ShotRotation(const Transform& pivot) const;
  BaseBulletScript* Spawn(Vector3 pos, Quaternion rotation);
  void AddSpread(BaseBulletScript& b);
  Transform* PivotAt(int index) const;
  int QueuedPivotIndex() const;

 private:
  void BindCatalogRecord(GunInfo& info);
  int _ammo = 50;
  GunInfo* _gunInfo = nullptr;
  std::optional<GunInfo> ownGunInfo_;
  bool gunInfoMissingLogged_ = false;
  Ref<PlayerWeaponManager> weaponSet_;
};

}  // namespace bf
