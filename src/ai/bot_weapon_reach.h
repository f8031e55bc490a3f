// The distances at which a computer player uses the weapon in its hands: melee weapons and the
// flame thrower only up close, launchers never so close that their blast would catch the
// shooter, guns anywhere it can see.
#pragma once

namespace bf {

class BaseWeaponScript;

struct BotWeaponReach {
  float min = 0;     // closer than this it backs off instead of firing
  float max = 1e9f;  // farther than this it walks closer instead of firing

  static BotWeaponReach Of(const BaseWeaponScript* weapon);
  bool Fits(float distance) const { return distance >= min && distance <= max; }
};

}  // namespace bf
