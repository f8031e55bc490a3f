// The desktop pointer capture of a match: while captured the mouse turns the view without a
// button held and its buttons shoot; the mouse is then no finger for the widgets. The window
// backend reads `captured` to hide and hold the cursor.
#pragma once

#include "platform/core/event.h"

namespace bf {

struct PointerCapture {
  bool captured = false;
  Event<bool> Changed;

  // The current device's capture.
  static PointerCapture& Current();
  // Only a game in a window captures the pointer (headless runs use the mouse as a finger).
  static bool Available();
  static bool IsCaptured() { return Current().captured; }
  static void Set(bool captured);
};

}  // namespace bf
