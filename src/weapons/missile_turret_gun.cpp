/*
 * Fires on the owner's device only: PushBulletEvent spends ammo and picks muzzles by shootType,
 * and CreateSyncBullet relays one projectile from each.
 */
#include "weapons/missile_turret_gun.h"

#include "platform/core/transform.h"
#include "weapons/i_shootable.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

void MissileTurretGun::Awake() {
  SyncShootGun::Awake();
  // Set after the base Awake so that the turret's own configuration has the last word.
  SetGunInfo(gunInfoOverrided);
}

void MissileTurretGun::PushBulletEvent() {
  if (!OwnerIsLocal()) return;
  int count = static_cast<int>(bulletPivots.size());
  switch (shootType) {
    case ShootType::SingleOne:
      SetAmmo(ammo() - 1);
      CreateSyncBullet(0);
      break;
    case ShootType::ByQueue:
      SetAmmo(ammo() - 1);
      // Takes the muzzles in turn: with 3, shot counts 0, 1, 2, 3 use 0, 1, 2, 0. The check avoids
      // a remainder by zero.
      CreateSyncBullet(count > 0 ? shootedBulletsCount % count : 0);
      break;
    case ShootType::AllAtOne:
      for (int i = 0; i < count; ++i) {
        SetAmmo(ammo() - 1);
        CreateSyncBullet(i);
      }
      break;
  }
}

void MissileTurretGun::CreateSyncBullet(int pivotIndex) {
  Transform* pivot = PivotAt(pivotIndex);
  IShootable* relay = shootDelegate();
  if (!pivot || !relay) return;
  Vector3 euler = pivot->eulerAngles();
  if (useCamRaycastedBulletPoint && weaponSet()) {
    Vector3 toAim = weaponSet()->bulletTargetPoint - pivot->position();
    // An aim point practically on the muzzle gives no direction, so the pivot's own rotation is
    // kept.
    if (toAim.sqrMagnitude() > 1e-10f) euler = Quaternion::LookRotation(toAim).eulerAngles();
  }
  relay->PushBulletForRPC(pivot->position(), euler, 0);
  ++shootedBulletsCount;
}

}  // namespace bf
