// The flight of an aircraft on its Rigidbody, fed with control inputs every fixed step: a
// rotorcraft's lift holds it in a hover, climbs or sinks it at a set speed, drives it along its
// heading and yaws it, and keeps it level; a fixed wing is pushed by thrust, slowed by drag,
// held up by lift that grows with airspeed and fails below its stall speed, steered by
// torques about its three axes and turned by banking. Nothing is applied while the body is
// kinematic.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class Rigidbody;

enum class FlightKind { Rotor, FixedWing };

struct RotorSettings {
  float horizSpeed = 5.0f;       // units/s along the heading at full forward input
  float vertSpeed = 5.0f;        // units/s up or down at full lift input
  float rotationSpeed = 100.0f;  // degrees/s of yaw at full turn input
  float response = 4.0f;         // share of the speed error taken away per second
};

struct WingSettings {
  float maxThrust = 12.0f;       // units/s² at full throttle
  float stallSpeed = 16.0f;      // forward speed where level lift carries the weight
  float liftSurplus = 0.15f;     // extra lift (share of the weight) once well over stall speed
  float stallLift = 0.5f;        // share of the lift left below stall speed
  float maxLiftG = 2.5f;         // most lift, in weights, in a banked turn
  float drag = 0.004f;           // quadratic drag along the flight path (per unit)
  float keel = 2.5f;             // 1/s: how fast the flight path swings onto the nose
  float pitchRate = 40.0f;       // degrees/s at full pitch input
  float maxPitch = 40.0f;        // degrees up or down the stick holds the nose at most
  float maxBank = 60.0f;         // degrees of bank the stick holds at most
  float rollRate = 110.0f;       // degrees/s at full roll input
  float yawRate = 30.0f;         // degrees/s at full yaw input (rudder, nose wheel)
  float bankTurn = 55.0f;        // degrees/s of turn at 90 degrees of bank
  float levelling = 1.5f;        // 1/s: wings come back level without roll input
  float stallNoseDrop = 25.0f;   // degrees/s the nose falls in a stall
  float angularResponse = 6.0f;  // share of the turn-rate error taken away per second
  float groundBrake = 5.0f;      // units/s² of wheel brake with the throttle closed
  float groundGrip = 8.0f;       // 1/s: sideways slip the wheels take away on the ground
};

class FlightModel : public Component {
 public:
  FlightKind kind = FlightKind::Rotor;
  RotorSettings rotor;
  WingSettings wing;
  // How far below the object's origin the ground may be for the aircraft to stand on it.
  float groundProbe = 0.6f;

  // Rotorcraft inputs, -1..1: along the heading, yaw, climb (+) or sink (-).
  float forward = 0, turn = 0, lift = 0;
  // Fixed-wing inputs: pitch (+ nose up), roll (+ right wing down), yaw (+ right), -1..1;
  // throttle 0..1.
  float pitch = 0, roll = 0, yaw = 0, throttle = 0;

  // Lift of a fixed wing at `forwardSpeed` in weights (1 carries the aircraft level), before
  // the banked-turn share.
  static float LiftShare(float forwardSpeed, const WingSettings& wing);
  // The acceleration `body` needs this step to take away `share` of a velocity error per second.
  static Vector3 Toward(Vector3 current, Vector3 wanted, float share, float dt);

  Rigidbody* body() const;
  float forwardSpeed() const;
  float airspeed() const;
  // Standing on something (a ray below the origin).
  bool grounded() const;
  float altitudeOverGround(float maxDistance = 500.0f) const;

  void Awake() override;
  void FixedUpdate() override;

 private:
  void FlyRotor(Rigidbody& rb, float dt);
  void FlyWing(Rigidbody& rb, float dt);
  void SteerWing(Rigidbody& rb, float dt, float speedShare, bool stalled, bool onGround);
  void KeepLevel(Rigidbody& rb);
  Rigidbody* rb_ = nullptr;
  bool levelled_ = false;  // the rotorcraft's tilt axes are frozen by us
};

}  // namespace bf
