// Holds the frame rate by changing the render scale of the 3D view: the time of each frame is
// averaged over half a second; a slow average lowers the scale in proportion to the pixels it
// must save, a fast one raises it a step. Scales move in steps of 1/20 so the offscreen
// target is not rebuilt for every small change.
#pragma once

namespace bf {

class ResolutionScaler {
 public:
  static constexpr float WINDOW_SECONDS = 0.5f;
  static constexpr float STEP = 0.05f;

  // `targetFps`: the rate to hold. `vsync`: frames wait for the display, so a frame that
  // keeps up takes the whole period and only missed frames say anything.
  explicit ResolutionScaler(float targetFps = 60.0f, bool vsync = false);

  // One frame took `seconds` at scale `current`; returns the scale for the next frames.
  float AddFrame(float seconds, float current);
  float averageFrameSeconds() const { return lastAverage_; }

 private:
  float target_;
  float slowAbove_, fastBelow_;
  float sum_ = 0.0f;
  int frames_ = 0;
  float lastAverage_ = 0.0f;
};

}  // namespace bf
