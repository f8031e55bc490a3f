// A weapon whose shots only the owner decides: the exact muzzle position and aim go to every
// device in "PushBulletRPC", and each device (the owner's too) makes the projectile in
// ShootFromRPC, so rockets fly the same way everywhere. On a vehicle its own firing animation
// raises PushBulletEvent; in a character's hands the character's shot event does (PushBullet).
#pragma once

#include "weapons/base_weapon_script.h"

namespace bf {

class SyncShootGun : public BaseWeaponScript {
 public:
  void PushBullet() override;
  virtual void PushBulletEvent();
};

}  // namespace bf
