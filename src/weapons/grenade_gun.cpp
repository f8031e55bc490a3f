#include "weapons/grenade_gun.h"

#include "weapons/base_grenade.h"

namespace bf {

void GrenadeGun::CreateBullet(int bulletPivotIndex) {
  BaseWeaponScript::CreateBullet(bulletPivotIndex);
  // Shells that are thrown grenades get their throw; shells that launch themselves need none.
  if (auto* grenade = dynamic_cast<BaseGrenade*>(currentBullet.get())) {
    grenade->Throw(THROW_STRENGTH, 0);
    grenade->explodeOnContact = true;
  }
}

}  // namespace bf
