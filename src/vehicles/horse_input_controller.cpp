/*
 * Combines button, keyboard and computer-rider input each frame, limits both axes to -1..1 and
 * writes them to the horse our character rides. Direction input is only stored until the next
 * Update, while the on-screen jump and shoot buttons act on the horse at once. Without a horse
 * nothing is sent.
 */
#include "vehicles/horse_input_controller.h"

#include <algorithm>

#include "platform/core/device.h"
#include "platform/input/input.h"
#include "vehicles/horse_controller.h"

namespace bf {

namespace {
struct HorseInputStatics {
  HorseInputController* instance = nullptr;
};
HorseInputStatics& Statics() { return Device::Current().Get<HorseInputStatics>(); }
}  // namespace

HorseInputController* HorseInputController::instance() { return Statics().instance; }

HorseController* HorseInputController::horseController() { return Vehicle::OurSeated<HorseController>(); }

void HorseInputController::Awake() { Statics().instance = this; }

void HorseInputController::OnDestroy() {
  // Leaves the slot alone when a newer controller has already taken it.
  if (Statics().instance == this) Statics().instance = nullptr;
}

void HorseInputController::StopAllActions() {
  accel = steer = 0;
  touchAccel_ = touchSteer_ = 0;
  // The rider's stored directions stay but no longer count once riderSet_ is false.
  riderSet_ = riderJump_ = false;
}

void HorseInputController::SetRiderInputs(float forward, float turn, bool jump) {
  riderSet_ = true;
  riderAccel_ = forward;
  riderSteer_ = turn;
  riderJump_ = jump;
}

void HorseInputController::OnJumpBtnClick() {
  if (HorseController* horse = horseController()) horse->Jump();
}

void HorseInputController::ShootBtnDown() {
  if (HorseController* horse = horseController()) horse->StartShoot(1);
}

void HorseInputController::ShootBtnUp() {
  if (HorseController* horse = horseController()) horse->StopShooting();
}

void HorseInputController::Update() {
  HorseController* horse = horseController();
  if (!horse) return;
  // Opposite inputs cancel: the forward button held together with S gives 0.
  accel = touchAccel_ + Input::GetAxisRaw("Vertical") + (riderSet_ ? riderAccel_ : 0.0f);
  steer = touchSteer_ + Input::GetAxisRaw("Horizontal") + (riderSet_ ? riderSteer_ : 0.0f);
  accel = std::clamp(accel, -1.0f, 1.0f);
  steer = std::clamp(steer, -1.0f, 1.0f);
  horse->SetAccel(accel);
  horse->SetSteer(steer);
  if (Input::GetKeyDown(KeyCode::Space) || (riderSet_ && riderJump_)) horse->Jump();
  // Unlike the held directions, a rider's jump is used once. The early return above skips this
  // line, so a request made without a horse waits for one.
  riderJump_ = false;
}

}  // namespace bf
