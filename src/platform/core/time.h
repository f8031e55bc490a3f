// The clock of the current device: frame time, game time, the fixed physics step.
#pragma once

namespace bf {

struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0.0;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  long long frameCount = 0;
  bool inFixedStep = false;
};

// Static accessors over Device::Current()'s clock.
class Time {
 public:
  // Inside a fixed-step hook this is the fixed step, as game code expects.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double realtimeSinceStartup();
  static float fixedDeltaTime();
  static float fixedTime();
  static long long frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  static TimeState& state();
};

}  // namespace bf
