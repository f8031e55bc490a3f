// The seeded random source of the current device, so runs can be repeated.
#pragma once

#include <cstdint>
#include <random>

#include "platform/core/math.h"

namespace bf {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // [min, max) for integers; max <= min gives min.
  int Range(int min, int maxExclusive);
  // [min, max] for floats.
  float Range(float min, float max);
  float value() { return Range(0.0f, 1.0f); }
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Vector2 insideUnitCircle();
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

// Static accessors over Device::Current()'s random source.
class Random {
 public:
  static int Range(int min, int maxExclusive);
  static float Range(float min, float max);
  static float value();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
};

}  // namespace bf
