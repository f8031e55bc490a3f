// A helicopter: the rotor's flight model on its body, driven by the pilot's stick (turn and
// forward) and engine buttons (climb, sink, hold height) on the pilot's device; always level;
// idle ones asleep (kinematic) where they were left, even in mid-air; burning when badly hit
// and spinning away in an explosion at zero.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "vehicles/synced_vehicle.h"

namespace bf {

class AudioSource;
class FlightModel;
class GameObject;
class Rigidbody;
class RotateObjest;
class Transform;

class HelicopterController : public SyncedVehicle {
 public:
  static constexpr float SLEEP_AFTER_START = 3.0f;
  static constexpr float SLEEP_AFTER_WAKE = 5.0f;
  static constexpr float LEAVE_SLEEP_DELAY = 7.0f;
  static constexpr float ROTOR_SPEED = 900.0f;  // degrees per second while flown

  Ref<AudioSource> HelicopterSound;
  Ref<GameObject> heliBody;
  Ref<Rigidbody> rb;
  float horizSpeed = 5;
  float vertSpeed = 5;
  float rotationSpeed = 100;
  Transform* camPivot = nullptr;
  Vector2 delta;        // x turns, y flies forward or back
  float liftForce = 0;  // 1 climb, -1 sink, 0 hold height
  Ref<RotateObjest> rotor;
  Ref<GameObject> Fire;

  void SetDelta(Vector2 d) { delta = d; }
  void SetLiftForce(float force) { liftForce = force; }
  Transform* CamTarget() const { return camPivot; }
  FlightModel* flight() const;
  bool physicsEnabled() const;
  bool engineOn() const { return engineOn_; }

  void OnPlayerSitMeRPC(int playerViewId) override;
  void OnPlayerLeaveMeRPC() override;
  void OnOwnerTransfer(bool hasBecomeClone) override;
  void EnablePhysics(bool enable) override;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 protected:
  Sequence DeathCRT() override;
  void OnBadlyDamaged() override;
  void OnRiderVanished() override;

 private:
  Sequence HeliStartCRT();
  Sequence LeaveCRT();
  void Level();
  bool engineOn_ = false;
};

}  // namespace bf
