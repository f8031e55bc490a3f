/*
 * Reads and changes the current device's ScreenState, looked up anew on each call.
 */
#include "platform/input/screen.h"

#include <algorithm>

#include "platform/core/device.h"

namespace bf {

ScreenState& Screen::state() { return Device::Current().Get<ScreenState>(); }
int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
bool Screen::fullScreen() { return state().fullScreen; }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  auto& s = state();
  // Keeps both sides at least 1. The getters report the new size at once, while resizeRequested
  // marks the change as pending.
  s.width = std::max(1, width);
  s.height = std::max(1, height);
  s.fullScreen = fullScreen;
  s.resizeRequested = true;
}

}  // namespace bf
