// The flash at a gun's muzzle points: a short bright burst per shot, a steady flicker for guns
// that fire in one continuous loop, and a stream of fire for the flame thrower.
#pragma once

#include <string>

namespace bf {

class BaseWeaponScript;

namespace muzzle_flashes {

enum class Kind { Burst, Flicker, Flame };

// The kind a weapon's model and firing sound ask for.
Kind KindOf(const std::string& model, bool isLoopSound);
// Puts one flash on each of the weapon's muzzle points and lists them in its `muzzleFlashes`.
void AddTo(BaseWeaponScript& weapon, Kind kind);

}  // namespace muzzle_flashes
}  // namespace bf
