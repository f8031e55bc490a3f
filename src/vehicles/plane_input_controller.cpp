/*
 * Gathers the touch stick, the keys and a computer pilot's inputs once a frame and hands their
 * clamped sum to the plane our character is seated in; without one nothing is sent. Touch and
 * pilot values persist between frames until changed or cleared by StopAllActions, while keys are
 * read anew each time. The instance is kept per device, set in Awake and cleared in OnDestroy.
 */
#include "vehicles/plane_input_controller.h"

#include <algorithm>

#include "platform/core/device.h"
#include "platform/input/input.h"
#include "vehicles/plane_controller.h"

namespace bf {

namespace {
struct PlaneInputStatics {
  PlaneInputController* instance = nullptr;
};
PlaneInputStatics& Statics() { return Device::Current().Get<PlaneInputStatics>(); }

float KeyPair(KeyCode minus, KeyCode plus) {
  return (Input::GetKey(plus) ? 1.0f : 0.0f) - (Input::GetKey(minus) ? 1.0f : 0.0f);
}
}  // namespace

PlaneInputController* PlaneInputController::instance() { return Statics().instance; }

PlaneController* PlaneInputController::myPlane() { return Vehicle::OurSeated<PlaneController>(); }

void PlaneInputController::Awake() { Statics().instance = this; }

void PlaneInputController::OnDestroy() {
  // A newer controller may have taken the slot since; it must stay registered.
  if (Statics().instance == this) Statics().instance = nullptr;
}

void PlaneInputController::StopAllActions() {
  joystickDelta = {};
  touchEngine_ = 0;
  pilotSet_ = false;
}

void PlaneInputController::SetPilotInputs(Vector2 stick, float engine) {
  pilotSet_ = true;
  pilotStick_ = stick;
  pilotEngine_ = engine;
}

void PlaneInputController::ShootBtnDown() {
  if (PlaneController* plane = myPlane()) plane->StartShoot(1);
}

void PlaneInputController::ShootBtnUp() {
  if (PlaneController* plane = myPlane()) plane->StopShooting();
}

void PlaneInputController::Update() {
  PlaneController* plane = myPlane();
  if (!plane) return;
  float roll = KeyPair(KeyCode::A, KeyCode::D) + KeyPair(KeyCode::LeftArrow, KeyCode::RightArrow);
  float pitch = KeyPair(KeyCode::DownArrow, KeyCode::UpArrow) +
                (Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f) -
                (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl) ? 1.0f : 0.0f);
  Vector2 stick = joystickDelta + Vector2{roll, pitch};
  float engine = touchEngine_ + KeyPair(KeyCode::W, KeyCode::S);
  if (pilotSet_) {
    stick += pilotStick_;
    engine += pilotEngine_;
  }
  // Sources add up before the clamp, so D with the right arrow gives 2 and is cut to 1, while D
  // against the left arrow cancels to 0.
  plane->SetDelta({std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)});
  plane->SetAccel(std::clamp(engine, -1.0f, 1.0f));
}

}  // namespace bf
