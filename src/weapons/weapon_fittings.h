// What each weapon family carries beyond its model and component: its voice, the flame
// thrower's pilot and attack flames, the bow's nocked arrow and string, the loaded grenade of
// the launcher and the rocket of the tube.
#pragma once

namespace bf {

class BaseWeaponScript;

namespace weapon_fittings {

// Called once the weapon's component is configured, while its template is built.
void FitOut(BaseWeaponScript& weapon);

}  // namespace weapon_fittings
}  // namespace bf
