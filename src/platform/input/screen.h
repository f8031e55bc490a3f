// The size of the current device's screen in pixels. Screen points have their origin at the
// bottom-left corner with y going up; a window backend keeps the size current.
#pragma once

namespace bf {

struct ScreenState {
  int width = 1280;
  int height = 720;
  float dpi = 96.0f;
  bool fullScreen = false;
  // Set by SetResolution; a window backend resizes and clears it.
  bool resizeRequested = false;
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  // Headless this simply sets the size; a window follows on its next frame.
  static void SetResolution(int width, int height, bool fullScreen);
  static ScreenState& state();
};

}  // namespace bf
