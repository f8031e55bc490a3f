/*
 * Moves a horse through its capsule on the owner's device and swings its legs on every device by
 * the distance covered. Update measures the step since the last frame first, then moves, then
 * poses the legs, so on the owner the legs show the previous frame's move. Death sets dead_, which
 * stops both moving and leg swinging while the body rolls over.
 */
#include "vehicles/horse_controller.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/physics/character_controller.h"

namespace bf {

namespace {
constexpr const char* LEG = "Leg";
constexpr const char* HOOF = "Hoof";
constexpr float DIE_ROLL = 80.0f;  // degrees it falls over onto its side
}  // namespace

void HorseController::Awake() {
  SyncedVehicle::Awake();
  characterController.Reset(GetComponent<CharacterController>());
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    const std::string& name = c->gameObject()->name();
    if (name == LEG || name == HOOF) {
      // The two lists share an index: each leg's rest rotation sits at the same place as the leg.
      // Only direct children are looked at.
      legs_.push_back(c);
      legRest_.push_back(c->localRotation());
    }
  }
}

void HorseController::Start() { StartSequence(HorseStartCRT()); }

Sequence HorseController::HorseStartCRT() {
  moveK = 0;
  // Starting from the current place keeps the first measured step from being a leap from the
  // origin.
  prevPos = transform()->position();
  co_await BaseStartCRT();
}

bool HorseController::grounded() const {
  CharacterController* cc = characterController.get();
  return cc && cc->isGrounded();
}

void HorseController::Update() {
  SyncedVehicle::Update();
  float dt = Time::deltaTime();
  UpdateSpeed();
  // Only the owner moves it: the copies follow its transform.
  if (IsMine() && !dead_) Move(dt);
  moveK = currentSpeed < IDLE_BELOW ? 0.0f : 1.0f;
  AnimateLegs(dt);
}

void HorseController::UpdateSpeed() {
  Vector3 pos = transform()->position();
  // Grows with the square of the step: 0.2 units in a frame gives 2.8, while 0.02 gives 0.028,
  // just under IDLE_BELOW.
  currentSpeed = SPEED_MEASURE * (pos - prevPos).sqrMagnitude();
  prevPos = pos;
}

void HorseController::Move(float dt) {
  CharacterController* cc = characterController.get();
  if (!cc || !cc->enabled() || dt <= 0) return;
  float a = std::clamp(accel, -1.0f, 1.0f), s = std::clamp(steer, -1.0f, 1.0f);
  // Turning counts per second, so that it is the same at every frame rate; backing up turns
  // the other way.
  float turn = maxRotationSpeed * s * dt * (a < 0 ? -1.0f : 1.0f);
  if (turn != 0) transform()->SetRotation(transform()->rotation() * Quaternion::Euler(0, turn, 0));
  if (cc->isGrounded()) {
    // Replaces the fall speed built up in the air, so that the next drop does not start with it. A
    // jump then overrides it: 7.5 up against gravity of 20 peaks after about 0.38 s, 1.4 units
    // high.
    verticalSpeed_ = -GROUND_STICK;
    if (jumpRequested_) verticalSpeed_ = jumpSpeed;
  } else {
    verticalSpeed_ -= GRAVITY * dt;
  }
  // Cleared in the air too, so a press during a jump is not saved for the landing.
  jumpRequested_ = false;
  Vector3 forward = transform()->forward();
  // Flattened and normalized again, so that a tilt does not slow the horse.
  forward.y = 0;
  Vector3 motion = forward.normalized() * (a * maxSpeed * dt) + Vector3::up() * (verticalSpeed_ * dt);
  cc->Move(motion);
}

void HorseController::AnimateLegs(float dt) {
  if (dead_) return;
  // A gallop: the front and hind pairs swing against each other, one stride per few units.
  float speed = dt > 0 ? std::sqrt(currentSpeed / SPEED_MEASURE) / dt : 0.0f;
  // Speed times dt is the distance moved, so 1.3 units advance the phase by half a stride, which
  // is pi.
  stride_ += speed * dt / GALLOP_STRIDE * 2.0f * Mathf::PI;
  for (size_t i = 0; i < legs_.size(); ++i) {
    float front = legs_[i]->localPosition().z > 0 ? 1.0f : -1.0f;
    // Hind legs run half a cycle behind the front ones; moveK of 0 returns them all to rest.
    float swing = moveK * LEG_SWING * std::sin(stride_ + (front > 0 ? 0.0f : Mathf::PI));
    legs_[i]->SetLocalRotation(legRest_[i] * Quaternion::Euler(swing, 0, 0));
  }
}

// --- the seat --------------------------------------------------------------------------------

void HorseController::OnPlayerSitMeRPC(int playerViewId) { SyncedVehicle::OnPlayerSitMeRPC(playerViewId); }

void HorseController::OnPlayerLeaveMeRPC() { StartSequence(LeaveCRT()); }

Sequence HorseController::LeaveCRT() {
  // Cleared so that the horse does not gallop on with the last input.
  accel = steer = 0;
  isBusyByPlayer = false;
  co_await WaitFrame{};
  moveK = 0;
}

void HorseController::OnRiderVanished() { accel = steer = 0; }

// --- death -----------------------------------------------------------------------------------

Sequence HorseController::DeathCRT() {
  ThrowRiderOut();
  dead_ = true;
  accel = steer = 0;
  // It falls over onto its side.
  Quaternion start = transform()->rotation();
  Quaternion end = start * Quaternion::Euler(0, 0, DIE_ROLL);
  // The fall takes 0.4 s; the wait after it covers the other 1.3 s of DIE_TIME.
  float t = 0, fall = DIE_FADE * 4;
  while (t < fall) {
    co_await WaitFrame{};
    t += Time::deltaTime();
    transform()->SetRotation(Quaternion::Slerp(start, end, std::min(1.0f, t / fall)));
  }
  co_await WaitSeconds{DIE_TIME - fall};
  if (IsMine()) Network::Destroy(gameObject());
}

}  // namespace bf
