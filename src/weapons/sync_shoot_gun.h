// A weapon whose shots only the owner decides: its own firing animation raises PushBulletEvent,
// and the exact muzzle pose goes to every device in "PushBulletRPC" (ShootFromRPC there).
#pragma once

#include "weapons/base_weapon_script.h"

namespace bf {

class SyncShootGun : public BaseWeaponScript {
 public:
  virtual void PushBulletEvent();
};

}  // namespace bf
