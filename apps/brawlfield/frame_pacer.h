// Keeps a headless main loop in step with real time, and measures frame times.
#pragma once

#include <chrono>

namespace bf::app {

class FramePacer {
 public:
  explicit FramePacer(float targetFrameTime) : target_(targetFrameTime) {}
  // Seconds since the previous call (the first call gives the target).
  float MeasureFrame();
  // Sleeps until one target frame time has passed since the previous wait.
  void WaitForNextFrame();

 private:
  using Clock = std::chrono::steady_clock;
  float target_;
  Clock::time_point last_{};
  Clock::time_point nextDeadline_{};
};

}  // namespace bf::app
