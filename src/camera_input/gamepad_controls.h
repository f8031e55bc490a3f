// A game controller in a match: the left stick walks (through the on-screen stick, which reads
// it when no finger holds it), the right stick looks, the right trigger
// shoots and the left one aims through a scope; A jumps, X reloads, Y throws a grenade, B gets
// in or out of a vehicle, the right shoulder switches the camera. Works beside the touch
// controls and the desktop keys.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/input/gamepad.h"

namespace bf {

class GameInputController;

class GamepadControls : public Component {
 public:
  static constexpr float DEAD_ZONE = 0.2f;
  static constexpr float TRIGGER_PRESS = 0.5f;
  static constexpr float LOOK_DEGREES_PER_SECOND = 180.0f;  // a full right stick, sensitivity 1

  Ref<GameInputController> input;

  // A stick's direction: nothing inside the dead zone, at most unit length.
  static Vector2 Stick(PadAxis x, PadAxis y);

  void Update() override;
  void OnDisable() override;

 private:
  void Look(GameInputController& in);
  void Buttons(GameInputController& in);
  bool shooting_ = false, aiming_ = false;
};

}  // namespace bf
