/*
 * Merges touch buttons, keyboard axes and a computer driver's inputs into one set of pedals and
 * steering each frame, and writes it into the fields of the car our character sits in.
 * CarController::Drive later reads those fields in its physics step. The computer driver's values
 * stay in force until changed or cleared by StopAllActions, which also runs when the component is
 * disabled.
 */
#include "vehicles/car_input_controller.h"

#include <algorithm>

#include "character/character_motor.h"
#include "platform/core/device.h"
#include "platform/input/input.h"
#include "vehicles/car_controller.h"

namespace bf {

namespace {

struct CarInputStatics {
  CarInputController* instance = nullptr;
};

// The instance is kept per Device rather than in a plain global.
CarInputStatics& Statics() { return Device::Current().Get<CarInputStatics>(); }

}  // namespace

CarInputController* CarInputController::instance() { return Statics().instance; }

CarController* CarInputController::OurCar() { return Vehicle::OurSeated<CarController>(); }

void CarInputController::Awake() { Statics().instance = this; }

void CarInputController::OnDestroy() {
  // A newer controller may have registered already; its entry must survive this one's end.
  if (Statics().instance == this) Statics().instance = nullptr;
}

void CarInputController::OnDisable() { StopAllActions(); }

void CarInputController::StopAllActions() {
  accel = brake = steer = 0;
  touchAccel_ = touchBrake_ = touchSteer_ = 0;
  touchHandBrake_ = false;
  // Clearing the flag is enough, since the stored driver values are read only while it is set.
  driverSet_ = false;
}

void CarInputController::SetDriverInputs(float throttle, float brakePedal, float steering, bool handBrake) {
  driverSet_ = true;
  driverAccel_ = throttle;
  driverBrake_ = brakePedal;
  driverSteer_ = steering;
  driverHandBrake_ = handBrake;
}

void CarInputController::ReadInputs(float& throttle, float& brakePedal, float& steering,
                                    bool& handBrake) const {
  float vertical = Input::GetAxisRaw("Vertical");
  float horizontal = Input::GetAxisRaw("Horizontal");
  // The strongest source wins on a pedal, while steering adds up: a left button (-1) and a right
  // key (+1) cancel to 0.
  throttle = std::max({touchAccel_, vertical, driverSet_ ? driverAccel_ : 0.0f, 0.0f});
  brakePedal = std::max({touchBrake_, -vertical, driverSet_ ? driverBrake_ : 0.0f, 0.0f});
  steering = std::clamp(touchSteer_ + horizontal + (driverSet_ ? driverSteer_ : 0.0f), -1.0f, 1.0f);
  handBrake = touchHandBrake_ || Input::GetKey(KeyCode::Space) || (driverSet_ && driverHandBrake_);
}

void CarInputController::Update() {
  CarController* car = OurCar();
  if (!car) return;
  bool handBrake = false;
  // For a dead car the last values stay, but Drive does not use them.
  if (car->Alive()) ReadInputs(accel, brake, steer, handBrake);
  if (handBrake)
    ebrake = 1;
  else
    ebrake = accel == 0 && brake == 0 ? REST_PARKING_BRAKE : 0.0f;
  car->accel = accel;
  car->brake = brake;
  car->steer = steer;
  car->ebrake = ebrake;
  car->pitch = accel - brake;
  car->roll = steer;
}

}  // namespace bf
