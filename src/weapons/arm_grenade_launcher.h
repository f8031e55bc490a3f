// The grenade launcher: one grenade per press, thrown harder the longer the shoot button was
// held (strength hold × 8 + 5), through the holder's "ThrowBulletRPC" so every device throws
// the same grenade. The grenade in the launcher shows while one is loaded.
#pragma once

#include "platform/core/object.h"
#include "weapons/sync_shoot_gun.h"

namespace bf {

class ArmGrenadeLauncher : public SyncShootGun {
 public:
  static constexpr float STRENGTH_PER_HOLD = 8;
  static constexpr float BASE_STRENGTH = 5;
  static constexpr float TORQUE = 11;

  Ref<GameObject> grenadeBulletPlaceholder;
  float holdStrength = 0;

  static float ThrowStrength(float hold) { return hold * STRENGTH_PER_HOLD + BASE_STRENGTH; }

  void OnEnable() override;
  void StartShooting(float holdStrength) override;
  void PushBullet() override;
  void ThrowFromRPC(Vector3 pos, Vector3 rot, float strength) override;
  bool OnFindAmmo() override;

 private:
  void ShowLoaded();
};

}  // namespace bf
