/*
 * Adds up on-screen, keyboard and pilot input each frame, clamps it and passes it to the
 * helicopter our character sits in. Without one, Update sends nothing, and held values stay until
 * they change or StopAllActions clears them. The current controller is found through a slot stored
 * with the current device.
 */
#include "vehicles/heli_input_controller.h"

#include <algorithm>

#include "platform/core/device.h"
#include "platform/input/input.h"
#include "vehicles/helicopter_controller.h"

namespace bf {

namespace {
struct HeliInputStatics {
  HeliInputController* instance = nullptr;
};
HeliInputStatics& Statics() { return Device::Current().Get<HeliInputStatics>(); }
}  // namespace

HeliInputController* HeliInputController::instance() { return Statics().instance; }

HelicopterController* HeliInputController::myHeli() { return Vehicle::OurSeated<HelicopterController>(); }

void HeliInputController::Awake() { Statics().instance = this; }

void HeliInputController::OnDestroy() {
  // A newer controller may have taken the slot already; it must not be cleared then.
  if (Statics().instance == this) Statics().instance = nullptr;
}

void HeliInputController::StopAllActions() {
  joystickDelta = {};
  touchLift_ = 0;
  // The stored pilot values remain but are ignored while this is false.
  pilotSet_ = false;
}

void HeliInputController::SetPilotInputs(Vector2 stick, float lift) {
  pilotSet_ = true;
  pilotStick_ = stick;
  pilotLift_ = lift;
}

void HeliInputController::ShootBtnDown() {
  if (HelicopterController* heli = myHeli()) heli->StartShoot(1);
}

void HeliInputController::ShootBtnUp() {
  if (HelicopterController* heli = myHeli()) heli->StopShooting();
}

void HeliInputController::Update() {
  HelicopterController* heli = myHeli();
  if (!heli) return;
  Vector2 stick = joystickDelta + Vector2{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
  float lift = touchLift_;
  if (Input::GetKey(KeyCode::Space)) lift += 1;
  // Space and Ctrl together cancel out to 0, which holds the height.
  if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) lift -= 1;
  if (pilotSet_) {
    stick += pilotStick_;
    lift += pilotLift_;
  }
  heli->SetDelta({std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)});
  heli->SetLiftForce(std::clamp(lift, -1.0f, 1.0f));
}

}  // namespace bf
