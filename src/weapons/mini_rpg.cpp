/*
 * Splits a shot in two: PushBullet spends the ammo and relays the shot on the owner's device, and
 * ShootFromRPC plays its sound and flash.
 */
#include "weapons/mini_rpg.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "weapons/weapons_seams.h"

namespace bf {

void MiniRPG::OnEnable() {
  SyncShootGun::OnEnable();
  ShowLoaded();
}

void MiniRPG::ShowLoaded() {
  if (GameObject* m = missileInBarrel.get()) m->SetActive(ammo() > 0);
}

void MiniRPG::PushBullet() {
  // Comes before the owner check, so an empty launcher reloads on whichever device calls this.
  if (ammo() == 0) {
    Reload();
    if (IWeaponSound* s = sound()) s->Stop();
    return;
  }
  if (!OwnerIsLocal()) return;  // the owner's remote call makes the shot here
  SetAmmo(ammo() - 1);
  isShooting = true;
  RelayShot(0);
  UpdateAmmoUI();
}

void MiniRPG::ShootFromRPC(Vector3 pos, Vector3 rot, float timeSince) {
  SyncShootGun::ShootFromRPC(pos, rot, timeSince);
  if (isLoopSound)
    shootStartTime = Time::time();
  else if (IWeaponSound* s = sound())
    s->PlayOneShot("");
  PlayMuzzleFlashes(true);
  // PushBullet lowered the owner's ammo before relaying, so the last rocket now disappears from
  // the tube.
  ShowLoaded();
}

bool MiniRPG::OnFindAmmo() {
  bool found = SyncShootGun::OnFindAmmo();
  ShowLoaded();
  return found;
}

}  // namespace bf
