// The character's weapon set as its animation and its weapons see it: the held weapon's timing
// and reload calls for the animation, and the animation's attack flag for the weapons (a weapon
// that finishes reloading keeps firing while the shoot button is still held).
#pragma once

#include "character/character_animation.h"
#include "platform/core/component.h"
#include "weapons/weapons_seams.h"

namespace bf {

class BaseWeaponScript;
class PlayerWeaponManager;

// One weapon of the set, seen by the animation.
class AnimatedWeapon : public IAnimatedWeapon {
 public:
  BaseWeaponScript* weapon = nullptr;

  std::string gunId() const override;
  bool isReloading() const override;
  bool isLoopShooting() const override;
  bool hasShootCycle() const override;
  bool continueSootAfterReload() const override;
  void OnReload() override;
  void OnShootCycleEnded() override;
  void PlayReloadSound() override;
  void OnReloadFinished() override;
};

// On the character's root, next to its PlayerWeaponManager.
class AnimatedWeaponAdapter : public Component, public IAnimatedWeaponSet, public IWeaponHolder {
 public:
  PlayerWeaponManager* weaponSet = nullptr;  // the root's when not set

  IAnimatedWeapon* CurrentWeapon() override;
  float WeaponIndexForAnimator() override;
  Event<>& WeaponSwitched() override;
  bool IsInAttackMode() const override;
  // The character's own third-person settings with the drawn weapon's overrides, handed to
  // the third-person camera.
  void CustomizeCamFollows(BaseWeaponScript& weapon) override;

  void Awake() override;

 private:
  PlayerWeaponManager* Set();
  AnimatedWeapon current_;
  Event<> noSet_;
};

}  // namespace bf
