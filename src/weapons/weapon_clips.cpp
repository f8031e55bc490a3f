/*
 * Computes short sound clips from sine waves and filtered noise. Each public function keeps its
 * clip in a static, so it is computed on the first call and shared by all callers.
 */
#include "weapons/weapon_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace bf::weapon_clips {

namespace {

constexpr float TAU = 6.28318530718f;
constexpr int RATE = 22050;

// Calls `wave` once per sample, in time order, with the time in seconds and a noise value. The
// filters below keep a running value between calls and depend on that order.
AudioClipPtr Make(const char* name, float seconds, const std::function<float(float, float)>& wave) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = RATE;
  size_t n = static_cast<size_t>(seconds * RATE);
  clip->samples.resize(n);
  uint32_t state = 7919u;  // repeatable noise
  for (size_t i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 give 0 up to just under 2, so the noise runs from -1 to just
    // under 1.
    float noise = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    float t = static_cast<float>(i) / RATE;
    // Fades in over 3 ms and out over 6 ms, because an abrupt edge would click.
    float edge = std::min({1.0f, t / 0.003f, (seconds - t) / 0.006f});
    clip->samples[i] = std::clamp(wave(t, noise) * edge, -1.0f, 1.0f);
  }
  return clip;
}

}  // namespace

AudioClipPtr Beep() {
  static const AudioClipPtr clip =
      Make("beep", 0.06f, [](float t, float) { return 0.6f * std::sin(TAU * 2200.0f * t); });
  return clip;
}

AudioClipPtr Flame() {
  static const AudioClipPtr clip = Make("flame", 0.5f, [low = 0.0f](float t, float noise) mutable {
    low += (noise - low) * 0.08f;  // a deep rushing noise
    return 1.6f * low * (0.85f + 0.15f * std::sin(TAU * 7.0f * t));
  });
  return clip;
}

AudioClipPtr Pop() {
  static const AudioClipPtr clip = Make("pop", 0.35f, [low = 0.0f](float t, float noise) mutable {
    low += (noise - low) * 0.2f;
    return 0.8f * low * std::exp(-t * 9.0f) + 0.4f * std::sin(TAU * 180.0f * t) * std::exp(-t * 25.0f);
  });
  return clip;
}

AudioClipPtr Swing() {
  static const AudioClipPtr clip = Make("swing", 0.25f, [low = 0.0f](float t, float noise) mutable {
    low += (noise - low) * (0.05f + 0.6f * t);  // a rising swish
    return 1.2f * low * std::sin(3.14159f * t / 0.25f);
  });
  return clip;
}

}  // namespace bf::weapon_clips
