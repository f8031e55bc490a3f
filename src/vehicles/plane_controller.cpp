/*
 * Flies a plane on the device that owns it and keeps its copies on other devices kinematic. The
 * input setters only store delta and liftForce; each physics step turns them into throttle, roll
 * and pitch for the FlightModel and then caps the speed. Sitting, leaving and ownership changes
 * switch the body through EnablePhysics, and timed sleeps put an idle one to rest. The base Update
 * must run, since it notices a new owner or a vanished rider and calls the overrides here.
 */
#include "vehicles/plane_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/physics/flight_model.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/flight_bounds.h"
#include "vehicles/rotate_objest.h"
#include "vehicles/vehicle_effects.h"

namespace bf {

void PlaneController::Awake() {
  SyncedVehicle::Awake();
  rb.Reset(GetComponent<Rigidbody>());
}

FlightModel* PlaneController::flight() const { return GetComponent<FlightModel>(); }

float PlaneController::throttle() const {
  FlightModel* f = flight();
  return f ? f->throttle : 0.0f;
}

bool PlaneController::physicsEnabled() const { return BodySimulated(rb.get()); }

void PlaneController::Start() { StartSequence(PlaneStartCRT()); }

Sequence PlaneController::PlaneStartCRT() {
  if (RotateObjest* r = rotor.get()) r->Stop();
  EnablePhysics(IsMine());
  if (IsMine()) ScheduleSleep(SLEEP_AFTER_START);
  co_await BaseStartCRT();
}

// --- flight ----------------------------------------------------------------------------------

void PlaneController::Update() {
  SyncedVehicle::Update();
  // The propeller turns with the throttle (on every device: copies hear it through the seat).
  if (RotateObjest* r = rotor.get(); r && isBusyByPlayer)
    r->SetSpeed({0, 0, PROP_SPEED * std::max(0.25f, throttle())});
}

void PlaneController::FixedUpdate() {
  FlightModel* f = flight();
  if (!f || !IsMine() || !physicsEnabled()) return;
  bool flying = isBusyByPlayer && Alive();
  if (flying) {
    // An input of -1 adds 0.8 of full throttle per second, so opening from 0 to 1 takes 1.25
    // seconds.
    f->throttle = std::clamp(f->throttle - liftForce * THROTTLE_RATE * Time::fixedDeltaTime(), 0.0f, 1.0f);
    f->roll = delta.x;
    f->pitch = delta.y;
    // Out over the void: it banks round toward the map and keeps its nose up.
    if (Vector3 back = FlightBounds::WayBack(*f, FlightBounds::PLANE_RANGE); back != Vector3::zero()) {
      Vector3 fwd = transform()->forward();
      float side = fwd.z * back.x - fwd.x * back.z;  // > 0: the map lies to the right
      // The right().y term counters the bank already reached: side 0.3 with right().y at -0.4
      // gives 0.6 - 0.6 = 0, so the roll input ends instead of turning the plane over.
      f->roll = std::clamp(side * 2.0f - transform()->right().y * -1.5f, -1.0f, 1.0f);
      f->pitch = std::max(f->pitch, 0.2f);
    }
  } else {
    f->throttle = 0;
    f->roll = f->pitch = 0;
  }
  f->yaw = 0;
  ClampSpeed();
}

// A maxSpeed of zero or less lifts the limit; otherwise the direction is kept, so 60 units per
// second at a limit of 45 becomes 45 the same way.
void PlaneController::ClampSpeed() {
  Rigidbody* body = rb.get();
  if (!body || maxSpeed <= 0) return;
  Vector3 v = body->velocity();
  if (v.sqrMagnitude() > maxSpeed * maxSpeed) body->SetVelocity(v.normalized() * maxSpeed);
}

void PlaneController::EnablePhysics(bool enable) {
  if (Rigidbody* body = rb.get()) {
    // The body is simulated only when enabled and ours: enabling a copy leaves it kinematic.
    body->SetIsKinematic(!enable || !IsMine());
    body->SetUseGravity(enable);
  }
  if (IsMine()) ScheduleSleep(SLEEP_AFTER_WAKE);
}

void PlaneController::OnOwnerTransfer(bool hasBecomeClone) {
  Vehicle::OnOwnerTransfer(hasBecomeClone);
  // The seat call may arrive before ownership does, when EnablePhysics(true) still leaves the body
  // kinematic; this wakes it.
  if (!hasBecomeClone && OurRiderSeated()) EnablePhysics(true);
}

// --- the seat --------------------------------------------------------------------------------

void PlaneController::OnPlayerSitMeRPC(int playerViewId) {
  // No team tag over a plane: only the seat and the physics change.
  if (IsMine()) CancelInvoke(DISABLE_PHYSICS);
  if (NetworkView* player = Network::GetView(playerViewId)) EnablePhysics(player->isMine());
  TakeSeat(playerViewId);
  if (RotateObjest* r = rotor.get()) r->StartRotating();
}

void PlaneController::OnPlayerLeaveMe(CharacterMotor* player) { SyncedVehicle::OnPlayerLeaveMe(player); }

void PlaneController::OnPlayerLeaveMeRPC() { StartSequence(LeaveCRT()); }

Sequence PlaneController::LeaveCRT() {
  isBusyByPlayer = false;
  liftForce = -1;
  delta = {};
  co_await WaitSeconds{LEAVE_SLEEP_DELAY};
  // Someone may have sat down during the wait: the body then stays as it is on the owner's device,
  // while a copy is made kinematic again.
  bool taken = isBusyByPlayer;
  if (!taken)
    if (RotateObjest* r = rotor.get()) r->Stop();
  if ((!taken && IsMine()) || (taken && !IsMine())) {
    EnablePhysics(false);
    // EnablePhysics plans a new sleep on the owner's device even when disabling, so the cancel has
    // to come after it.
    CancelInvoke(DISABLE_PHYSICS);
  }
}

void PlaneController::OnRiderVanished() {
  delta = {};
  if (IsMine()) ScheduleSleep(LEAVE_SLEEP_DELAY);
}

// --- damage ----------------------------------------------------------------------------------

void PlaneController::OnBadlyDamaged() {
  // Later hits below the fire share call this again, so an existing fire is kept.
  if (!Fire) Fire.Reset(ShowVehicleFire(FumePivot));
}

Sequence PlaneController::DeathCRT() {
  ThrowRiderOut();
  co_await WaitFrame{};
  ShowVehicleExplosion(FumePivot);
  if (IsMine())
    if (Rigidbody* body = rb.get(); body && !body->isKinematic())
      body->AddTorque(Vector3::up() * WRECK_SPIN, ForceMode::Impulse);
  co_await WaitSeconds{WRECK_TIME};
  if (IsMine()) Network::Destroy(gameObject());
}

}  // namespace bf
