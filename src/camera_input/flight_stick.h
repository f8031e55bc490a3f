// The on-screen stick while our character flies: its direction goes to the helicopter's or the
// plane's controls instead of walking. Only a held stick or a game controller's left stick
// counts here; the keyboard reaches the flying controls by its own keys.
#pragma once

#include "camera_input/i_joystick_listener.h"
#include "platform/core/object.h"

namespace bf {

class JoystickController;

class FlightStick : public IJoystickListener {
 public:
  void SetDelta(Vector2 delta) override;

  // Hands `stick` to the flying controls (true) or back to whoever had it (false).
  static void Take(JoystickController* stick, bool flying);

 private:
  Ref<JoystickController> stick_;
  IJoystickListener* previous_ = nullptr;
};

}  // namespace bf
