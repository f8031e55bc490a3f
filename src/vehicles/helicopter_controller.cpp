/*
 * Takes a helicopter through start, flight, exit and crash, simulating its body only on the
 * owner's device. Input code stores delta and liftForce, and FixedUpdate hands them to the flight
 * model, or zeros when no living pilot flies it here. The flag engineOn_ decides whether that
 * model runs: sitting down sets it, and a crash, or seven seconds with the seat still empty,
 * clears it. EnablePhysics switches the body between simulated and kinematic.
 */
#include "vehicles/helicopter_controller.h"

#include <algorithm>
#include "character/character_motor.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/physics/flight_model.h"
#include "platform/physics/rigidbody.h"

#include "vehicles/flight_bounds.h"
#include "vehicles/rotate_objest.h"
#include "vehicles/vehicle_effects.h"
#include "vehicles/vehicles_seams.h"

namespace bf {

void HelicopterController::Awake() {
  SyncedVehicle::Awake();
  stopHpAfterCrash = true;
  rb.Reset(GetComponent<Rigidbody>());
}

FlightModel* HelicopterController::flight() const { return GetComponent<FlightModel>(); }

bool HelicopterController::physicsEnabled() const { return BodySimulated(rb.get()); }

void HelicopterController::Start() { StartSequence(HeliStartCRT()); }

Sequence HelicopterController::HeliStartCRT() {
  if (RotateObjest* r = rotor.get()) r->Stop();
  EnablePhysics(IsMine());
  if (IsMine()) ScheduleSleep(SLEEP_AFTER_START);
  co_await BaseStartCRT();
}

// --- flight ----------------------------------------------------------------------------------

void HelicopterController::FixedUpdate() {
  FlightModel* f = flight();
  if (!f) return;
  bool flying = IsMine() && isBusyByPlayer && Alive() && !crashed;
  // The rotor carries it from the moment a pilot gets in until it is parked again.
  if (f->enabled() != (engineOn_ && !crashed)) f->SetEnabled(engineOn_ && !crashed);
  // Copied every physics step, so a change to these fields takes effect at the next one.
  f->rotor.horizSpeed = horizSpeed;
  f->rotor.vertSpeed = vertSpeed;
  f->rotor.rotationSpeed = rotationSpeed;
  f->forward = flying ? delta.y : 0.0f;
  f->turn = flying ? delta.x : 0.0f;
  f->lift = flying ? liftForce : 0.0f;
  // Out over the void: carried back toward the map, never down.
  if (Vector3 back = flying ? FlightBounds::WayBack(*f) : Vector3{}; back != Vector3::zero()) {
    // A sink input of -1 becomes 0, while a climb passes unchanged. WayBack gets no range here, so
    // beyond one unit from the middle the missing ground alone decides.
    f->lift = std::max(0.0f, f->lift);
    if (Rigidbody* body = rb.get()) body->AddForce(back * FlightBounds::PUSH_BACK, ForceMode::Acceleration);
  }
}

void HelicopterController::EnablePhysics(bool enable) {
  if (Rigidbody* body = rb.get()) {
    // Copies follow the owner's transform; only the owner's body flies.
    body->SetIsKinematic(!enable || !IsMine());
    body->SetUseGravity(true);
  }
  // The owner gets a sleep scheduled even when physics is being switched off, which is why
  // LeaveCRT cancels it right after its own call.
  if (IsMine()) ScheduleSleep(SLEEP_AFTER_WAKE);
}

// Removes pitch and roll but keeps the heading: (12, 90, 5) becomes (0, 90, 0). The visible body
// has its own rotation and is levelled separately.
void HelicopterController::Level() {
  Vector3 e = transform()->eulerAngles();
  transform()->SetRotation(Quaternion::Euler(0, e.y, 0));
  if (GameObject* body = heliBody.get()) {
    Vector3 b = body->transform()->eulerAngles();
    body->transform()->SetRotation(Quaternion::Euler(0, b.y, 0));
  }
}

void HelicopterController::OnOwnerTransfer(bool hasBecomeClone) {
  Vehicle::OnOwnerTransfer(hasBecomeClone);
  // The new owner flies it at once when its own pilot sits in it.
  if (!hasBecomeClone && OurRiderSeated()) EnablePhysics(true);
}

// --- the seat --------------------------------------------------------------------------------

void HelicopterController::OnPlayerSitMeRPC(int playerViewId) {
  SyncedVehicle::OnPlayerSitMeRPC(playerViewId);
  if (IsMine()) CancelInvoke(DISABLE_PHYSICS);
  // The body wakes only where the seated player is local and the helicopter is already owned. If
  // ownership arrives later, OnOwnerTransfer wakes it.
  if (NetworkView* player = Network::GetView(playerViewId)) EnablePhysics(player->isMine());
  engineOn_ = true;
  if (AudioSource* s = HelicopterSound.get()) s->Play();
  if (RotateObjest* r = rotor.get()) {
    r->SetSpeed({0, ROTOR_SPEED, 0});
    r->StartRotating();
  }
}

void HelicopterController::OnPlayerLeaveMeRPC() { StartSequence(LeaveCRT()); }

// Frees the seat and clears the input at once, then reads the seat again after the wait: a pilot
// who got in after three seconds keeps the rotor turning.
Sequence HelicopterController::LeaveCRT() {
  isBusyByPlayer = false;
  delta = {};
  liftForce = 0;
  if (AudioSource* s = HelicopterSound.get()) s->Stop();
  if (IVehicleWindow* w = VehiclesSeams::Current().window) w->RemoveCarTeamIndicator(*this);
  co_await WaitSeconds{LEAVE_SLEEP_DELAY};
  bool taken = isBusyByPlayer;
  if (!taken) {
    // The next FixedUpdate sees this and disables the flight model.
    engineOn_ = false;
    if (RotateObjest* r = rotor.get()) r->Stop();
  }
  if (!taken && IsMine()) {
    // Parked where it is, even in mid-air.
    EnablePhysics(false);
    CancelInvoke(DISABLE_PHYSICS);
    Level();
  } else if (taken && !IsMine()) {
    // Another device owns it and flies it now, so this body goes back to following.
    EnablePhysics(false);
  }
}

void HelicopterController::OnRiderVanished() {
  // Without this the last stick position would keep steering a helicopter with nobody in it.
  delta = {};
  liftForce = 0;
  if (IsMine()) ScheduleSleep(LEAVE_SLEEP_DELAY);
}

// --- damage ----------------------------------------------------------------------------------

void HelicopterController::OnBadlyDamaged() {
  // Repeated calls keep the one fire already burning.
  if (!Fire) Fire.Reset(ShowVehicleFire(FumePivot));
}

Sequence HelicopterController::DeathCRT() {
  // Set before anything else, so that FixedUpdate ignores the pilot and shuts the flight model
  // off.
  crashed = true;
  ThrowRiderOut();
  // The rotor has stopped carrying it: the wreck falls as it spins.
  engineOn_ = false;
  co_await WaitFrame{};
  ShowVehicleExplosion(FumePivot);
  if (IsMine())
    if (Rigidbody* body = rb.get(); body && !body->isKinematic())
      body->AddTorque(Vector3::up() * WRECK_SPIN, ForceMode::Impulse);
  co_await WaitSeconds{WRECK_TIME};
  // Only the owner removes the networked object.
  if (IsMine()) Network::Destroy(gameObject());
}

}  // namespace bf
