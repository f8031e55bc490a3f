// The one-rocket launcher: each shot sends its rocket through the holder's "PushBulletRPC" at
// the owner's aim point; the rocket in the tube shows while one is loaded.
#pragma once

#include "platform/core/object.h"
#include "weapons/sync_shoot_gun.h"

namespace bf {

class MiniRPG : public SyncShootGun {
 public:
  Ref<GameObject> missileInBarrel;

  void OnEnable() override;
  void PushBullet() override;
  void ShootFromRPC(Vector3 pos, Vector3 rot, float timeSince) override;
  bool OnFindAmmo() override;

 private:
  void ShowLoaded();
};

}  // namespace bf
