/*
 * Sorts a touched object by its tag, applies its effect and removes it. Each Take method answers
 * whether the pickup is used up; only then does OnTriggerEnter play the clip and destroy the
 * object. Effects on grenades, looted guns and health are applied on the owner's device, while the
 * other devices just report the pickup as taken.
 */
#include "character/pickup_collector.h"

#include "character/character_motor.h"
#include "character/life_heart.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

namespace {

std::optional<BulletType> GrenadeOfTag(const std::string& tag) {
  if (tag == "Grenade") return BulletType::Grenade;
  if (tag == "SmokeGrenade") return BulletType::SmokeGrenade;
  if (tag == "MolotovGrenade") return BulletType::MolotovGrenade;
  return std::nullopt;
}

}  // namespace

void PickupCollector::Awake() { motor_ = GetComponent<CharacterMotor>(); }

// Searches inactive children too, and gives null for a character built without a weapon set.
PlayerWeaponManager* PickupCollector::weapons() const {
  return gameObject()->GetComponentInChildren<PlayerWeaponManager>(true);
}

void PickupCollector::PlayClip(const std::string& clip) {
  if (motor_ && motor_->BonusAudioSource) motor_->BonusAudioSource->PlayOneShot(clip);
}

void PickupCollector::OnTriggerEnter(Collider* other) {
  if (!motor_ || !other) return;
  GameObject* pickup = other->gameObject();
  const std::string& tag = pickup->tag();
  bool taken = false;
  const std::string* clip = &motor_->bonusSounds.ammo;
  if (tag == "Ammo") {
    taken = TakeAmmo();
  } else if (tag == "LootGun") {
    if (motor_->IsMine())
      if (PlayerWeaponManager* set = weapons()) set->AddWeapon(pickup->name());
    taken = true;
  } else if (GrenadeOfTag(tag)) {
    taken = TakeGrenade(tag);
  } else if (tag == LifeHeart::TAG) {
    taken = TakeLife();
    clip = &motor_->bonusSounds.lifeHeart;
  } else {
    // Other triggers, such as hit boxes, are ignored.
    return;
  }
  // A refused pickup stays in the world for a later touch.
  if (!taken) return;
  // The heart plays its clip only where it heals; the other pickups everywhere.
  if (tag != LifeHeart::TAG || motor_->IsMine()) PlayClip(*clip);
  Device::Current().world().Destroy(pickup);
}

bool PickupCollector::TakeAmmo() {
  PlayerWeaponManager* set = weapons();
  BaseWeaponScript* w = set ? set->CurrentWeapon.get() : nullptr;
  bool found = w && w->OnFindAmmo();
  // Another device's copy of the weapon counts the ammunition too, but cannot keep the pickup.
  return found || !motor_->IsMine();
}

bool PickupCollector::TakeGrenade(const std::string& tag) {
  if (!motor_->IsMine()) return true;
  PlayerWeaponManager* set = weapons();
  // The dereference relies on OnTriggerEnter having matched the tag already.
  return set && set->FindedGrenade(1, *GrenadeOfTag(tag));
}

bool PickupCollector::TakeLife() {
  if (!motor_->IsMine()) return true;
  const PlayerInfo& info = motor_->playerInfo;
  // A character at 0 hit points comes back only through the respawn.
  if (!motor_->IsAlive() || static_cast<float>(info.max_hp) - info.hitPoints <= 0) return false;
  // Healing goes through the damage receiver when there is one, and straight to the motor
  // otherwise.
  if (motor_->damageReciver)
    motor_->damageReciver->Heal(LIFE_HEART_HEAL);
  else
    motor_->ApplyHeal(LIFE_HEART_HEAL);
  return true;
}

}  // namespace bf
