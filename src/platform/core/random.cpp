/*
 * Draws uniform numbers and points from one seeded engine, so the order and number of draws decide
 * all later results; the static functions forward to the current device's source.
 */
#include "platform/core/random.h"

#include "platform/core/device.h"

namespace bf {

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The distribution includes its upper bound, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, maxExclusive - 1);
  return d(engine_);
}

float RandomSource::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(engine_);
}

// Redraws points of the cube until one falls inside the sphere, which keeps the density even but
// uses a varying number of draws.
Vector3 RandomSource::insideUnitSphere() {
  while (true) {
    Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 RandomSource::onUnitSphere() {
  while (true) {
    Vector3 v = insideUnitSphere();
    // Points within 0.01 of the centre are redrawn, as normalized() could return zero there.
    if (v.sqrMagnitude() > 1e-4f) return v.normalized();
  }
}

Vector2 RandomSource::insideUnitCircle() {
  while (true) {
    Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

int Random::Range(int min, int maxExclusive) { return Device::Current().random().Range(min, maxExclusive); }
float Random::Range(float min, float max) { return Device::Current().random().Range(min, max); }
float Random::value() { return Device::Current().random().value(); }
Vector3 Random::insideUnitSphere() { return Device::Current().random().insideUnitSphere(); }
Vector3 Random::onUnitSphere() { return Device::Current().random().onUnitSphere(); }
Vector2 Random::insideUnitCircle() { return Device::Current().random().insideUnitCircle(); }

}  // namespace bf
