// A weapon that strikes in front of its holder instead of firing projectiles: one short line
// check from the blade toward the aim point on each melee event of the holder's animation.
#pragma once

#include "platform/physics/physics.h"
#include "weapons/base_weapon_script.h"

namespace bf {

class BaseMeleeWeapon : public BaseWeaponScript {
 public:
  static constexpr float HIT_DISTANCE = 1.4f;

  float damagePerHit = 12;
  int hitLayers = Physics::DefaultRaycastLayers;

  BaseMeleeWeapon() { weaponClass = WeaponClass::Melee; }

  // One strike, on the device that owns the weapon.
  virtual void ApplyDamege();
};

// Melee weapons without changes of their own.
class Chainsaw : public BaseMeleeWeapon {};
class BoxingGloves : public BaseMeleeWeapon {};

}  // namespace bf
