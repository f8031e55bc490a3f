// Raw input as a window backend or an injector reports it; applied at the next frame's input
// phase, in order.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace bf {

struct InputEvent {
  enum class Kind {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    KeyDown,
    KeyUp,
    Text,
    FocusLost,
    PadButtonDown,  // id: the PadButton
    PadButtonUp,
    PadAxis,  // id: the PadAxis, position.x: its value
  };
  Kind kind = Kind::MouseMove;
  int id = 0;        // finger id or mouse button
  Vector2 position;  // screen pixels, origin bottom-left; the wheel's delta for MouseWheel
  KeyCode key = KeyCode::None;
  std::string text;  // UTF-8 for Text
};

}  // namespace bf
