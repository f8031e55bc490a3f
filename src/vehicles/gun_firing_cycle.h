// The firing cycle of a vehicle's mounted gun: while the driver holds the trigger the owner's
// device raises the gun's shot event at the gun's fire rate (the shots then reach every device
// through the vehicle's "PushBulletRPC"), the barrels spin on every device, and an empty
// magazine refills after a short pause. The shots are credited to the driver's character.
#pragma once

#include "data/gun_info.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class GunsSpining;
class MissileTurretGun;
class Vehicle;

class GunFiringCycle : public Component {
 public:
  static constexpr float RELOAD_TIME = 2.0f;
  static constexpr float DEFAULT_FIRERATE = 5.0f;  // shots per second without a rate of its own

  Ref<MissileTurretGun> gun;
  Ref<GunsSpining> spinner;  // the barrels, or none
  Ref<Vehicle> vehicle;

  bool firing() const { return firing_; }
  void SetFiring(bool on);
  // Seconds between two shot events.
  float ShotInterval() const;

  void Update() override;

 private:
  void CreditDriver();
  void FireDue();
  bool firing_ = false;
  float nextShot_ = 0;
  float refillAt_ = -1;
};

// Mounts a gun configured by `record` on vehicle `v` built into `go`: a turret (a TankGun on a
// tank) firing from the model's muzzle points ("BulletPivot", "BulletPivot0", "BulletPivot1"
// ...), its firing cycle and the barrels' spinner when the model has some ("GunBarrels").
// The muzzles dip by `dipDegrees`, or, when it is negative, just enough that the shots of a
// vehicle standing on flat ground meet the ground GROUND_ZERO units ahead (where a standing
// character is hit, not passed over). Returns the gun, or null when the model has no muzzle
// point (the vehicle stays unarmed).
inline constexpr float GROUND_ZERO = 30.0f;
MissileTurretGun* MountGun(GameObject& go, Vehicle& v, const GunInfo& record, float dipDegrees = -1,
                           bool tank = false);

}  // namespace bf
