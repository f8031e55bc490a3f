// A horse: a rideable vehicle that walks like a character instead of flying like a body. On
// its owner's device the rider's inputs gallop it forward or back, turn it (the other way when
// backing up) and make it jump, with gravity, through its own capsule; every device animates
// its legs from how far it moved in the frame. At zero hit points it throws the rider off,
// falls over and is gone 1.7 s later.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "vehicles/car_cam_params.h"
#include "vehicles/synced_vehicle.h"

namespace bf {

class CharacterController;
class Transform;

class HorseController : public SyncedVehicle {
 public:
  static constexpr float SPEED_MEASURE = 70.0f;  // currentSpeed = this × squared move per frame
  static constexpr float IDLE_BELOW = 0.03f;     // currentSpeed under which it stands
  static constexpr float GRAVITY = 20.0f;        // units/s² (a snappy fall after a jump)
  static constexpr float GROUND_STICK = 2.0f;    // units/s down while standing, to follow slopes
  static constexpr float DIE_TIME = 1.7f;
  static constexpr float DIE_FADE = 0.1f;
  static constexpr float GALLOP_STRIDE = 2.6f;  // units per stride of the legs
  static constexpr float LEG_SWING = 32.0f;     // degrees each way at a gallop

  Ref<CharacterController> characterController;
  float accel = 0;  // 1 forward, -1 backward
  float steer = 0;  // -1 left, 1 right
  CarCamParams camFollowSettings{3.0f, 6.5f, 8.0f, 0.5f};
  float maxSpeed = 11;
  float maxRotationSpeed = 126;  // degrees per second at full steer
  float jumpSpeed = 7.5f;        // units/s up at the start of a jump
  float currentSpeed = 0;
  Vector3 prevPos;
  float moveK = 0;  // 0 idle, 1 running (drives the legs)

  void SetAccel(float a) { accel = a; }
  void SetSteer(float s) { steer = s; }
  // Jumps at the next move when it stands on the ground.
  void Jump() { jumpRequested_ = true; }
  bool grounded() const;
  bool dead() const { return dead_; }

  virtual void Move(float dt);
  void UpdateSpeed();

  void OnPlayerSitMeRPC(int playerViewId) override;
  void OnPlayerLeaveMeRPC() override;

  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  Sequence DeathCRT() override;
  void OnRiderVanished() override;

 private:
  Sequence HorseStartCRT();
  Sequence LeaveCRT();
  void AnimateLegs(float dt);
  std::vector<Transform*> legs_;
  std::vector<Quaternion> legRest_;
  float verticalSpeed_ = 0;
  float stride_ = 0;
  bool jumpRequested_ = false;
  bool dead_ = false;
};

}  // namespace bf
