/*
 * A shot runs in two halves. PushBullet, on the owner's device, turns the stored hold time into a
 * strength, hands the throw to the holder's relay and spends a round; ThrowFromRPC spawns and
 * throws the grenade from the pose and strength it is given. StartShooting must come first, since
 * it stores the hold. ShowLoaded keeps the placeholder in step after enabling, shots and pickups.
 */
#include "weapons/arm_grenade_launcher.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "weapons/base_grenade.h"
#include "weapons/i_shootable.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapons_pool_manager.h"
#include "weapons/weapons_seams.h"

namespace bf {

void ArmGrenadeLauncher::OnEnable() {
  SyncShootGun::OnEnable();
  ShowLoaded();
}

void ArmGrenadeLauncher::ShowLoaded() {
  if (GameObject* g = grenadeBulletPlaceholder.get()) g->SetActive(ammo() > 0);
}

void ArmGrenadeLauncher::StartShooting(float hold) {
  SyncShootGun::StartShooting(hold);
  holdStrength = hold;
}

void ArmGrenadeLauncher::PushBullet() {
  if (!OwnerIsLocal()) return;
  if (ammo() <= 0) {
    if (IWeaponSound* s = sound()) {
      s->Stop();
      if (!s->isPlaying()) s->PlayOneShot(dryFireClip);
    }
    return;
  }
  isShooting = true;
  Transform* pivot = PivotAt(0);
  auto* relay = weaponSet() ? weaponSet()->gameObject()->GetComponent<IIShootableThrowable>() : nullptr;
  // A hold of 0.5 gives 0.5 × 8 + 5 = 9, and a hold of 0 still throws at 5.
  if (pivot && relay)
    relay->ThrowBulletForRPC(pivot->position(), pivot->eulerAngles(), ThrowStrength(holdStrength));
  SetAmmo(ammo() - 1);
  UpdateAmmoUI();
  ShowLoaded();
  // One grenade per press.
  if (IShootable* holder = shootDelegate()) holder->StopShooting();
}

void ArmGrenadeLauncher::ThrowFromRPC(Vector3 pos, Vector3 rot, float strength) {
  if (IWeaponSound* s = sound(); s && !s->isPlaying()) s->PlayOneShot("");
  gunInfo();  // binds the grenade kind before the first throw
  WeaponsPoolManager* pools = WeaponsPoolManager::instance();
  GameObject* go =
      pools ? pools->SpawnGrenade(pos, Quaternion::Euler(rot), static_cast<uint8_t>(bulletType)) : nullptr;
  auto* grenade = go ? go->GetComponent<BaseGrenade>() : nullptr;
  if (!grenade) return;
  // Owner, damage and the original flag go in before Throw, which starts the fuse, so the
  // explosion finds them set.
  grenade->parentView.Reset(parentNetworkView.get());
  grenade->parentViewID = parentViewID();
  grenade->isOriginal = OwnerIsLocal();
  grenade->SetDamage(damage());
  grenade->Throw(strength, TORQUE);
  ShowLoaded();
}

bool ArmGrenadeLauncher::OnFindAmmo() {
  SyncShootGun::OnFindAmmo();
  ShowLoaded();
  return true;
}

}  // namespace bf
