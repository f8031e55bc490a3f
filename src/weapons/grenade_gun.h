// The grenade gun: its shells are thrown hard and burst on contact.
#pragma once

#include "weapons/base_weapon_script.h"

namespace bf {

class GrenadeGun : public BaseWeaponScript {
 public:
  static constexpr float THROW_STRENGTH = 20;

  void CreateBullet(int bulletPivotIndex) override;
};

}  // namespace bf
