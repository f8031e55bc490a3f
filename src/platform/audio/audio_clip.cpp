/*
 * Synthesises the game's sounds from formulas. Each builder gives Make a length and a wave
 * function of time, and Make samples it at 44100 Hz into a mono clip. The public accessors go
 * through Cached, which builds a clip on its first request and hands out the same shared,
 * read-only clip afterwards.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace bf {

namespace {
constexpr float TAU = 6.28318530718f;
constexpr int RATE = 44100;

// A repeatable noise source, so every run sounds the same.
class Noise {
 public:
  // Unsigned arithmetic wraps modulo 2^32. Dropping the low 8 bits leaves 24, which a float holds
  // exactly, so the result runs from -1 to just under 1.
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  uint32_t state_ = 22222u;
};

AudioClipPtr Make(const char* name, float seconds, const std::function<float(float, Noise&)>& wave) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->frequency = RATE;
  size_t n = static_cast<size_t>(seconds * RATE);
  clip->samples.resize(n);
  // A fresh generator per clip keeps its samples independent of the order in which clips are
  // built.
  Noise noise;
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / RATE;
    // A few milliseconds of fade at both ends avoid clicks.
    float edge = std::min({1.0f, t / 0.002f, (seconds - t) / 0.004f});
    clip->samples[i] = std::clamp(wave(t, noise) * edge, -1.0f, 1.0f);
  }
  return clip;
}

AudioClipPtr Cached(const char* name, AudioClipPtr (*build)()) {
  static std::mutex mutex;
  static std::map<std::string, AudioClipPtr> cache;
  // The lock is held while building, so two threads cannot build one clip twice. A builder must
  // not call Cached itself: the mutex is not recursive.
  std::lock_guard lock(mutex);
  auto& slot = cache[name];
  if (!slot) slot = build();
  return slot;
}

AudioClipPtr BuildShot() {
  float low = 0;
  // The captured low is the filter's memory, kept from sample to sample. It moves 35% of the way
  // to each new noise value, which dulls the hiss.
  return Make("shot", 0.22f, [low](float t, Noise& n) mutable {
    low += (n.Next() - low) * 0.35f;
    return 0.9f * low * std::exp(-t * 22.0f) +
           0.7f * std::sin(TAU * 110.0f * t * (1.0f - t)) * std::exp(-t * 18.0f);
  });
}

AudioClipPtr BuildStep() {
  float low = 0;
  return Make("step", 0.09f, [low](float t, Noise& n) mutable {
    low += (n.Next() - low) * 0.12f;
    return 1.6f * low * std::exp(-t * 55.0f) + 0.3f * std::sin(TAU * 80.0f * t) * std::exp(-t * 60.0f);
  });
}

AudioClipPtr BuildPickup() {
  return Make("pickup", 0.28f, [](float t, Noise&) {
    // Three rising notes; the fmod below restarts the decay at each, so t = 0.1 decays as if 0.01
    // s old.
    float f = t < 0.09f ? 660.0f : (t < 0.18f ? 880.0f : 1320.0f);
    float tone = std::sin(TAU * f * t) + 0.3f * std::sin(TAU * 2.0f * f * t);
    return 0.45f * tone * std::exp(-std::fmod(t, 0.09f) * 12.0f);
  });
}

AudioClipPtr BuildExplosion() {
  float low = 0, lower = 0;
  return Make("explosion", 1.1f, [low, lower](float t, Noise& n) mutable {
    low += (n.Next() - low) * 0.08f;
    lower += (low - lower) * 0.2f;
    float rumble = std::sin(TAU * (48.0f - 20.0f * t) * t);
    return (2.2f * lower + 0.5f * rumble) * std::exp(-t * 3.2f);
  });
}

AudioClipPtr BuildJump() {
  return Make("jump", 0.2f, [](float t, Noise&) {
    // The phase is f * t with f itself rising, so the heard pitch is 280 + 4400 * t: 280 Hz at
    // first, 1160 Hz at 0.2 s.
    float f = 280.0f + 2200.0f * t;
    return 0.4f * std::sin(TAU * f * t) * std::exp(-t * 9.0f);
  });
}

AudioClipPtr BuildClick() {
  return Make("click", 0.05f,
              [](float t, Noise&) { return 0.5f * std::sin(TAU * 1250.0f * t) * std::exp(-t * 90.0f); });
}
}  // namespace

AudioClipPtr AudioClips::Shot() { return Cached("shot", BuildShot); }
AudioClipPtr AudioClips::Step() { return Cached("step", BuildStep); }
AudioClipPtr AudioClips::Pickup() { return Cached("pickup", BuildPickup); }
AudioClipPtr AudioClips::Explosion() { return Cached("explosion", BuildExplosion); }
AudioClipPtr AudioClips::Jump() { return Cached("jump", BuildJump); }
AudioClipPtr AudioClips::Click() { return Cached("click", BuildClick); }

AudioClipPtr AudioClips::Get(const std::string& name) {
  // Holds functions rather than clips, so a lookup builds only the sound asked for.
  static const std::map<std::string, AudioClipPtr (*)()> BY_NAME = {
      {"shot", Shot},           {"step", Step}, {"pickup", Pickup},
      {"explosion", Explosion}, {"jump", Jump}, {"click", Click}};
  auto it = BY_NAME.find(name);
  return it == BY_NAME.end() ? nullptr : it->second();
}

}  // namespace bf
