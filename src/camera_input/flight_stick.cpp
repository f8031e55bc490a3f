/*
 * Sends the stick's direction to the flying controls by putting itself in as the stick's listener.
 * Take swaps it in and out and remembers who listened before.
 */
#include "camera_input/flight_stick.h"

#include "camera_input/gamepad_controls.h"
#include "camera_input/joystick_controller.h"
#include "platform/core/device.h"
#include "vehicles/heli_input_controller.h"
#include "vehicles/plane_input_controller.h"

namespace bf {

void FlightStick::SetDelta(Vector2 delta) {
  JoystickController* stick = stick_.get();
  Vector2 use = stick && stick->isActive ? delta : GamepadControls::Stick(PadAxis::LeftX, PadAxis::LeftY);
  if (HeliInputController* heli = HeliInputController::instance()) heli->SetDelta(use);
  if (PlaneInputController* plane = PlaneInputController::instance()) plane->SetDelta(use);
}

void FlightStick::Take(JoystickController* stick, bool flying) {
  FlightStick& self = Device::Current().Get<FlightStick>();
  if (!stick) return;
  if (flying) {
    // A second call while already flying must not store this object as its own predecessor, or the
    // walking listener would be lost.
    if (stick->myInputListener != &self) self.previous_ = stick->myInputListener;
    self.stick_.Reset(stick);
    stick->myInputListener = &self;
    return;
  }
  if (stick->myInputListener == &self) stick->myInputListener = self.previous_;
  self.stick_.Reset(nullptr);
  // Zeroes the direction, so the last tilt does not linger.
  if (HeliInputController* heli = HeliInputController::instance()) heli->SetDelta({});
  if (PlaneInputController* plane = PlaneInputController::instance()) plane->SetDelta({});
}

}  // namespace bf
