// A plane: the fixed-wing flight model on its body, fed on the pilot's device with the stick
// (x rolls into a turn, y lifts or drops the nose) and the engine buttons that open and close
// the throttle; never faster than its speed limit; asleep (kinematic) while idle; burning when
// badly hit and gone in an explosion at zero.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "vehicles/car_cam_params.h"
#include "vehicles/synced_vehicle.h"

namespace bf {

class FlightModel;
class GameObject;
class Rigidbody;
class RotateObjest;
class Transform;

class PlaneController : public SyncedVehicle {
 public:
  static constexpr float SLEEP_AFTER_START = 3.0f;
  static constexpr float SLEEP_AFTER_WAKE = 5.0f;
  static constexpr float LEAVE_SLEEP_DELAY = 4.0f;
  static constexpr float THROTTLE_RATE = 0.8f;  // of full throttle per second an engine button moves
  static constexpr float PROP_SPEED = 1400.0f;  // degrees per second at full throttle

  Ref<Rigidbody> rb;
  Vector2 delta;        // x rolls, y pitches (+ nose up)
  float liftForce = 0;  // engine input: -1 opens the throttle, +1 closes it
  float maxSpeed = 45;
  // The runway a new plane needs at full throttle before it flies (units).
  float takeoffDistance = 80;
  // How the chase view follows it.
  CarCamParams camFollowSettings{3.2f, 14.0f, 6.0f, 0.5f};
  Ref<RotateObjest> rotor;
  Ref<GameObject> Fire;

  void SetDelta(Vector2 d) { delta = d; }
  void SetAccel(float force) { liftForce = force; }
  // Kept for the flight component's callers; the plane's own inputs drive it.
  void Move(float /*rollInput*/, float /*pitchInput*/, float /*yawInput*/, float /*throttleInput*/,
            bool /*airBrakes*/) {}
  Transform* CamTarget() const { return transform(); }
  FlightModel* flight() const;
  float throttle() const;
  bool physicsEnabled() const;

  void OnPlayerSitMeRPC(int playerViewId) override;
  void OnPlayerLeaveMe(CharacterMotor* player) override;
  void OnPlayerLeaveMeRPC() override;
  void OnOwnerTransfer(bool hasBecomeClone) override;
  void EnablePhysics(bool enable) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 protected:
  Sequence DeathCRT() override;
  void OnBadlyDamaged() override;
  void OnRiderVanished() override;

 private:
  Sequence PlaneStartCRT();
  Sequence LeaveCRT();
  void ClampSpeed();
};

}  // namespace bf
