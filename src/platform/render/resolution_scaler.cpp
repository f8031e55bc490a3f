#include "platform/render/resolution_scaler.h"

#include <algorithm>
#include <cmath>

namespace bf {

ResolutionScaler::ResolutionScaler(float targetFps, bool vsync) : target_(1.0f / std::max(1.0f, targetFps)) {
  // Aim a little under the period so the rate holds through small spikes.
  slowAbove_ = target_ * (vsync ? 1.15f : 0.92f);
  fastBelow_ = target_ * (vsync ? 0.9f : 0.6f);
}

float ResolutionScaler::AddFrame(float seconds, float current) {
  if (!(seconds > 0.0f) || seconds > 1.0f) return current;  // a pause or a hitch says nothing
  sum_ += seconds;
  ++frames_;
  if (sum_ < WINDOW_SECONDS) return current;
  float average = sum_ / static_cast<float>(frames_);
  lastAverage_ = average;
  sum_ = 0.0f;
  frames_ = 0;
  float next = current;
  if (average > slowAbove_) {
    // Drawing time goes with the pixel count, the square of the scale.
    float wanted = current * std::sqrt(slowAbove_ * 0.95f / average);
    next = std::max(wanted, current * 0.7f);
    next = std::floor(next / STEP + 1e-3f) * STEP;
  } else if (average < fastBelow_) {
    next = std::round(current / STEP) * STEP + STEP;
  }
  return next;
}

}  // namespace bf
