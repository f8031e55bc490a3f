/*
 * Measures and spaces frames on a steady clock, with separate marks for the two jobs.
 */
#include "brawlfield/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace bf::app {

float FramePacer::MeasureFrame() {
  auto now = Clock::now();
  if (last_ == Clock::time_point{}) {
    last_ = now;
    return target_;
  }
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  // A two-second stall counts as 0.25 s.
  return std::clamp(dt, 0.0f, 0.25f);
}

void FramePacer::WaitForNextFrame() {
  auto now = Clock::now();
  auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(target_));
  // When more than four steps late, restart from now rather than rush through unslept frames to
  // catch up.
  if (nextDeadline_ == Clock::time_point{} || nextDeadline_ + step * 4 < now) nextDeadline_ = now;
  nextDeadline_ += step;
  std::this_thread::sleep_until(nextDeadline_);
}

}  // namespace bf::app
