/*
 * Fires on the owner's device only and passes each shot to a relay instead of creating a
 * projectile here.
 */
#include "weapons/sync_shoot_gun.h"

#include "platform/core/transform.h"
#include "weapons/i_shootable.h"

namespace bf {

void SyncShootGun::PushBullet() {
  if (!OwnerIsLocal()) return;  // the owner's remote call makes the shot here
  if (ammo() <= 0) {
    Reload();
    return;
  }
  int count = static_cast<int>(bulletPivots.size());
  int first = shootType == ShootType::ByQueue ? QueuedPivotIndex() : 0;
  int shots = shootType == ShootType::AllAtOne ? count : 1;
  bool sent = false;
  // RelayShot stands left of `||` so that it runs for each pivot; the other way round, the first
  // success would skip the rest.
  for (int i = 0; i < shots; ++i) sent = RelayShot(shots == 1 ? first : i) || sent;
  if (!sent) return;
  isShooting = true;
  ++shootedBulletsCount;
  // A volley from all pivots costs one round, not one per pivot.
  SetAmmo(ammo() - 1);
  UpdateAmmoUI();
}

void SyncShootGun::PushBulletEvent() {
  if (!OwnerIsLocal()) return;
  Transform* pivot = PivotAt(shootType == ShootType::ByQueue ? QueuedPivotIndex() : 0);
  IShootable* relay = shootDelegate();
  if (!pivot || !relay) return;
  SetAmmo(ammo() - 1);
  relay->PushBulletForRPC(pivot->position(), pivot->eulerAngles(), 0);
  ++shootedBulletsCount;
}

}  // namespace bf
