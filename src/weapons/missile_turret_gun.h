// A vehicle turret: fires with its own configuration (never the catalog's), one synchronised
// projectile per muzzle it uses, optionally at the point under the crosshair. TankGun is the
// same gun on a tank.
#pragma once

#include "data/gun_info.h"
#include "weapons/sync_shoot_gun.h"

namespace bf {

class MissileTurretGun : public SyncShootGun {
 public:
  GunInfo gunInfoOverrided;
  bool useCamRaycastedBulletPoint = false;

  void Awake() override;
  void PushBulletEvent() override;
  virtual void CreateSyncBullet(int pivotIndex);
};

class TankGun : public MissileTurretGun {};

}  // namespace bf
