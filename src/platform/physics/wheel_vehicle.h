// The wheeled-vehicle kit: a Rigidbody chassis on ray-cast wheels (Bullet's raycast vehicle).
// Wheels hang from mount transforms; the driver's throttle, brake, steering and parking-brake
// inputs are applied every fixed step. Its parts (motor, steering, gearbox, flip control,
// driving assist, each suspension and each wheel) can be switched off one by one, and disabling
// the component takes the wheels out of the simulation altogether.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class btRaycastVehicle;
class btRigidBody;

namespace bf {

class PhysicsWorld;
class Rigidbody;
struct VehicleRaycaster;

struct WheelSettings {
  Transform* mount = nullptr;  // the wheel hangs down from this point (suspension fully out)
  float radius = 0.35f;
  float suspensionDistance = 0.3f;    // rest length of the spring
  float suspensionStiffness = 30.0f;  // per unit of chassis mass (1/s²)
  float dampingCompression = 4.4f;
  float dampingRelaxation = 2.3f;
  float frictionSlip = 2.0f;   // grip: tyre force limit over suspension force
  float rollInfluence = 0.1f;  // 0 keeps the chassis from rolling over in turns
  bool steer = false;
  bool drive = false;
  bool handbrake = false;       // the parking brake acts on this wheel
  Transform* visual = nullptr;  // posed at the wheel every step; default: child 0 of the mount
};

class WheelVehicle : public Component {
 public:
  WheelVehicle();
  WheelVehicle(const WheelVehicle& other);
  ~WheelVehicle() override;

  // Tuning, read every step.
  float motorForce = 6000.0f;  // newtons at full throttle in first gear
  float reverseForce = 3000.0f;
  float brakeForce = 12000.0f;      // newtons at full brake, over all wheels
  float handbrakeForce = 15000.0f;  // newtons at full parking brake, over its wheels
  float maxSteerAngle = 30.0f;      // degrees
  float steerSpeed = 180.0f;        // degrees per second the wheels turn toward the input
  float topSpeed = 30.0f;           // units/s where the motor stops pushing
  std::vector<float> gearRatios{2.2f, 1.6f, 1.2f, 1.0f};
  float downforce = 2.0f;            // driving assist: newtons per (unit/s) of speed per unit mass
  float flipDelay = 1.5f;            // seconds upside down before flip control rights the car
  float rollingResistance = 0.015f;  // share of the weight that slows free-rolling wheels

  // Parts.
  bool motorEnabled = true;
  bool steeringEnabled = true;
  bool gearboxEnabled = true;
  bool flipControlEnabled = true;
  bool driveAssistEnabled = true;

  int AddWheel(const WheelSettings& settings);
  int wheelCount() const { return static_cast<int>(wheels_.size()); }
  const WheelSettings& wheel(int i) const { return wheels_.at(i).settings; }
  void SetSuspensionEnabled(int wheel, bool enabled);
  bool suspensionEnabled(int wheel) const { return wheels_.at(wheel).suspensionOn; }
  void SetWheelEnabled(int wheel, bool enabled);
  bool wheelEnabled(int wheel) const { return wheels_.at(wheel).wheelOn; }
  bool IsWheelGrounded(int wheel) const;

  // Driver inputs: throttle 0..1, brake 0..1 (reverses once stopped), steering −1..1 (positive
  // turns right), parking brake 0..1. Out-of-range and non-finite values are clamped / zeroed.
  void SetThrottle(float value);
  void SetBrake(float value);
  void SetSteering(float value);
  void SetHandbrake(float value);
  void SetInputs(float throttle, float brake, float steering, float handbrake);
  float accelInput() const { return accel_; }
  float brakeInput() const { return brake_; }
  float steerInput() const { return steer_; }
  float ebrakeInput() const { return ebrake_; }

  // Chassis speed (units/s) and its square; forwardSpeed is signed along the chassis forward.
  float speed() const;
  float speedSquared() const;
  float forwardSpeed() const;
  int currentGear() const { return gear_; }
  bool reversing() const { return reversing_; }
  Rigidbody* rigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // Internal: driven by the physics world around its step.
  void PreStep(float dt);
  void PostStep();
  void ReleaseVehicle();

 private:
  struct Wheel {
    WheelSettings settings;
    Ref<GameObject> mountObject, visualObject;
    bool suspensionOn = true;
    bool wheelOn = true;
    bool grounded = false;  // as of the last step
  };
  bool EnsureVehicle();
  void ApplyWheelParts(int i);
  void DriveForces(float dt);
  void ParkingHold();
  void FlipControl(float dt);
  void DriveAssist();
  static float Clean(float v, float lo, float hi);

  std::vector<Wheel> wheels_;
  float accel_ = 0, brake_ = 0, steer_ = 0, ebrake_ = 0;
  float steerAngle_ = 0;  // degrees
  int gear_ = 1;
  bool reversing_ = false;
  float upsideDownTime_ = 0;
  Ref<Rigidbody> body_;
  btRigidBody* chassis_ = nullptr;
  std::unique_ptr<VehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace bf
