// The sniper rifle: the base weapon; its zoom button comes from `hasSniperMode`.
#pragma once

#include "weapons/base_weapon_script.h"

namespace bf {

class SniperRifle : public BaseWeaponScript {};

}  // namespace bf
