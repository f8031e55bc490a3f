/*
 * Stands between the character's weapon set, its animation and its third-person camera settings.
 * The animation asks CurrentWeapon for a wrapper that forwards to the held weapon, while weapons
 * ask the adapter for the attack flag and for camera settings that suit them. The wrapper answers
 * false or an empty id and ignores calls when it holds no weapon.
 */
#include "character/animated_weapon_adapter.h"

#include "character/character_motor.h"
#include "platform/core/game_object.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

std::string AnimatedWeapon::gunId() const { return weapon ? weapon->gunId() : std::string(); }
bool AnimatedWeapon::isReloading() const { return weapon && weapon->isReloading; }
bool AnimatedWeapon::isLoopShooting() const { return weapon && weapon->isLoopShooting; }
bool AnimatedWeapon::hasShootCycle() const { return weapon && weapon->hasShootCycle; }
bool AnimatedWeapon::continueSootAfterReload() const { return weapon && weapon->continueSootAfterReload; }

void AnimatedWeapon::OnReload() {
  if (weapon) weapon->OnReload();
}

void AnimatedWeapon::OnShootCycleEnded() {
  if (weapon) weapon->OnShootCycleEnded();
}

void AnimatedWeapon::PlayReloadSound() {
  if (weapon) weapon->PlayReloadSound();
}

void AnimatedWeapon::OnReloadFinished() {
  if (weapon) weapon->OnReloadFinished();
}

void AnimatedWeaponAdapter::Awake() {
  if (!weaponSet) weaponSet = gameObject()->GetComponent<PlayerWeaponManager>();
}

// Looks again while weaponSet is null, so a call before Awake or a set added later still works.
PlayerWeaponManager* AnimatedWeaponAdapter::Set() {
  if (!weaponSet) weaponSet = gameObject()->GetComponent<PlayerWeaponManager>();
  return weaponSet;
}

IAnimatedWeapon* AnimatedWeaponAdapter::CurrentWeapon() {
  PlayerWeaponManager* set = Set();
  // One wrapper is reused and pointed at the held weapon on each call, so a pointer kept by a
  // caller follows later calls and not the weapon it was fetched for.
  current_.weapon = set ? set->CurrentWeapon.get() : nullptr;
  return current_.weapon ? &current_ : nullptr;
}

float AnimatedWeaponAdapter::WeaponIndexForAnimator() {
  PlayerWeaponManager* set = Set();
  return set ? set->WeaponIndexForAnimator() : 0.0f;
}

Event<>& AnimatedWeaponAdapter::WeaponSwitched() {
  PlayerWeaponManager* set = Set();
  // Without a set the caller still gets a valid event; a subscription made on noSet_ does not move
  // to a set found later.
  return set ? set->WeaponSwitched : noSet_;
}

bool AnimatedWeaponAdapter::IsInAttackMode() const {
  auto* anim = gameObject()->GetComponentInChildren<CharacterAnimation>(true);
  return anim && anim->IsInAttackMode();
}

void AnimatedWeaponAdapter::CustomizeCamFollows(BaseWeaponScript& weapon) {
  auto* motor = gameObject()->GetComponent<CharacterMotor>();
  if (!motor) return;
  auto* own = weapon.gameObject()->GetComponent<TPSCamSettingsList>();
  // Merging starts from the defaults and not from the settings in force, so the overrides of the
  // previous weapon do not linger.
  motor->camFollowSettings = own ? MergeCamSettings(motor->defaultCamFollowSettings, own->camSettingsList)
                                 : motor->defaultCamFollowSettings;
  // The motor keeps the result even when there is no camera seam to tell.
  if (ICharacterCameras* cams = CharacterSeams::Current().cameras)
    cams->RefreshTPSCamFollowSettings(motor->camFollowSettings);
}

}  // namespace bf
