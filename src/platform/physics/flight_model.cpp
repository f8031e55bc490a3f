#include "platform/physics/flight_model.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bf {

namespace {

constexpr float PROBE_LIFT = 0.3f;   // the ground ray starts this far above the origin
constexpr float MIN_BANK_UP = 0.2f;  // below this the wing's up is too flat to carry the weight
constexpr float GROUND_TURN_RATE = 40.0f;
constexpr float ROTATE_SPEED_SHARE = 0.7f;  // of stall speed: the nose can lift on the runway
constexpr float NOSE_LEVELLING = 0.5f;      // of the wings' levelling
constexpr float SURPLUS_RAMP = 0.3f;        // the extra lift is all there at 1.3 × stall speed

float Gravity() { return Physics::gravity().magnitude(); }

}  // namespace

float FlightModel::LiftShare(float forwardSpeed, const WingSettings& w) {
  if (forwardSpeed <= 0 || w.stallSpeed <= 0) return 0;
  float ratio = forwardSpeed / w.stallSpeed;
  if (ratio < 1) return ratio * ratio * w.stallLift;
  return 1 + w.liftSurplus * std::min(1.0f, (ratio - 1) / SURPLUS_RAMP);
}

Vector3 FlightModel::Toward(Vector3 current, Vector3 wanted, float share, float dt) {
  if (dt <= 0) return {};
  return (wanted - current) * (std::min(1.0f, share * dt) / dt);
}

void FlightModel::Awake() { rb_ = GetComponent<Rigidbody>(); }

void FlightModel::KeepLevel(Rigidbody& rb) {
  // A rotorcraft always stays level: only its heading turns. (The kind may be set after
  // creation, so this follows it.)
  bool level = kind == FlightKind::Rotor;
  if (level == levelled_) return;
  levelled_ = level;
  int tilt = FreezeRotationX | FreezeRotationZ;
  rb.SetConstraints(level ? rb.constraints() | tilt : rb.constraints() & ~tilt);
}

Rigidbody* FlightModel::body() const { return rb_ ? rb_ : GetComponent<Rigidbody>(); }

float FlightModel::forwardSpeed() const {
  Rigidbody* rb = body();
  return rb ? Vector3::Dot(rb->velocity(), transform()->forward()) : 0.0f;
}

float FlightModel::airspeed() const {
  Rigidbody* rb = body();
  return rb ? rb->velocity().magnitude() : 0.0f;
}

float FlightModel::altitudeOverGround(float maxDistance) const {
  Rigidbody* rb = body();
  Vector3 from = transform()->position() + Vector3::up() * PROBE_LIFT;
  for (const RaycastHit& hit :
       Physics::RaycastAll(from, Vector3::down(), maxDistance + PROBE_LIFT, Physics::DefaultRaycastLayers,
                           QueryTriggerInteraction::Ignore))
    if (!rb || hit.rigidbody() != rb) return hit.distance - PROBE_LIFT;
  return maxDistance;
}

bool FlightModel::grounded() const { return altitudeOverGround(groundProbe + 0.5f) <= groundProbe; }

void FlightModel::FixedUpdate() {
  Rigidbody* rb = body();
  if (!rb) return;
  KeepLevel(*rb);
  if (rb->isKinematic()) return;
  float dt = Time::fixedDeltaTime();
  if (kind == FlightKind::Rotor)
    FlyRotor(*rb, dt);
  else
    FlyWing(*rb, dt);
}

// --- rotorcraft ------------------------------------------------------------------------------

void FlightModel::FlyRotor(Rigidbody& rb, float dt) {
  Vector3 heading = transform()->forward();
  heading.y = 0;
  heading = heading.sqrMagnitude() > 1e-6f ? heading.normalized() : Vector3::forward();
  float f = std::clamp(forward, -1.0f, 1.0f), l = std::clamp(lift, -1.0f, 1.0f);
  Vector3 wanted = heading * (f * rotor.horizSpeed) + Vector3::up() * (l * rotor.vertSpeed);
  // What the body's own drag takes away is given back, so the set speeds are reached.
  Vector3 accel = Toward(rb.velocity(), wanted, rotor.response, dt) + wanted * rb.drag;
  // The rotor's lift carries the weight: with no input the aircraft hangs where it is.
  if (rb.useGravity()) accel -= Physics::gravity();
  rb.AddForce(accel, ForceMode::Acceleration);
  float yawRate = std::clamp(turn, -1.0f, 1.0f) * rotor.rotationSpeed * Mathf::Deg2Rad;
  Vector3 w = rb.angularVelocity();
  Vector3 wantedSpin{0, yawRate, 0};
  rb.AddTorque(Toward(w, wantedSpin, rotor.response * 2, dt) + wantedSpin * rb.angularDrag,
               ForceMode::Acceleration);
}

// --- fixed wing ------------------------------------------------------------------------------

void FlightModel::FlyWing(Rigidbody& rb, float dt) {
  Transform* t = transform();
  Vector3 fwd = t->forward(), up = t->up(), right = t->right();
  Vector3 v = rb.velocity();
  float vf = Vector3::Dot(v, fwd), vs = Vector3::Dot(v, right), vu = Vector3::Dot(v, up);
  bool onGround = grounded();
  float ratio = wing.stallSpeed > 0 ? std::max(0.0f, vf) / wing.stallSpeed : 0.0f;
  float speedShare = std::min(1.0f, ratio * ratio);
  bool stalled = ratio < 1;
  float g = Gravity();

  // Lift along the wing's up: banked, more of it, so that a turn keeps its height.
  float share = LiftShare(vf, wing);
  float lift = up.y > MIN_BANK_UP ? std::min(share / up.y, wing.maxLiftG) : share * std::max(0.0f, up.y);
  Vector3 accel = up * (g * lift);
  // The wing and the fin swing the flight path onto the nose, the more the faster.
  accel -= up * (vu * wing.keel * speedShare);
  accel -= right * (vs * (onGround ? wing.groundGrip : wing.keel * speedShare));
  accel += fwd * (std::clamp(throttle, 0.0f, 1.0f) * wing.maxThrust);
  accel -= v * (v.magnitude() * wing.drag);
  if (onGround && throttle < 0.05f && vf > 0) accel -= fwd * std::min(wing.groundBrake, vf / dt);
  rb.AddForce(accel, ForceMode::Acceleration);
  SteerWing(rb, dt, speedShare, stalled, onGround);
}

void FlightModel::SteerWing(Rigidbody& rb, float dt, float speedShare, bool stalled, bool onGround) {
  Transform* t = transform();
  Vector3 fwd = t->forward(), up = t->up(), right = t->right();
  float bankRight = std::clamp(-right.y, -1.0f, 1.0f);  // > 0: the right wing is down
  float bankDeg = std::asin(bankRight) * Mathf::Rad2Deg;
  float p = std::clamp(pitch, -1.0f, 1.0f), r = std::clamp(roll, -1.0f, 1.0f),
        y = std::clamp(yaw, -1.0f, 1.0f);

  float pitchRate = p * wing.pitchRate;
  float rollRate = r * wing.rollRate;
  float yawRate = y * wing.yawRate;
  float turnRate = 0;
  if (onGround) {
    // On the wheels: the stick steers the nose wheel, the wings stay level, and the nose
    // lifts only near flying speed.
    yawRate = std::clamp(y + r, -1.0f, 1.0f) * GROUND_TURN_RATE;
    rollRate = -bankDeg * wing.levelling * 4;
    if (speedShare < ROTATE_SPEED_SHARE * ROTATE_SPEED_SHARE) pitchRate = std::min(0.0f, pitchRate);
  } else {
    // A forgiving stick: it holds the nose and the bank within their limits.
    float pitchDeg = std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    if ((p > 0 && pitchDeg > wing.maxPitch) || (p < 0 && pitchDeg < -wing.maxPitch)) pitchRate = 0;
    if ((r > 0 && bankDeg > wing.maxBank) || (r < 0 && bankDeg < -wing.maxBank)) rollRate = 0;
    if (r == 0) rollRate = -bankDeg * wing.levelling;
    // Let go of the stick and the nose comes back toward the horizon too, more slowly.
    if (p == 0) pitchRate = -pitchDeg * wing.levelling * NOSE_LEVELLING;
    if (stalled) pitchRate -= wing.stallNoseDrop * (1 - speedShare);
    turnRate = wing.bankTurn * bankRight * speedShare;
  }
  // Angular velocity: + about right is nose down, + about forward is a left roll.
  Vector3 wanted =
      (right * -pitchRate + fwd * -rollRate + up * yawRate + Vector3::up() * turnRate) * Mathf::Deg2Rad;
  rb.AddTorque(Toward(rb.angularVelocity(), wanted, wing.angularResponse, dt) + wanted * rb.angularDrag,
               ForceMode::Acceleration);
}

}  // namespace bf
