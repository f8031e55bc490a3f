// Little movers of the showcase scene: spinning pickups, bobbing characters, orbiting sparks.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf::showcase {

class Spin : public Component {
 public:
  explicit Spin(Vector3 degreesPerSecond) : speed(degreesPerSecond) {}
  // Degrees per second about each world axis; {0, 120, 0} gives a full turn every 3 seconds.
  Vector3 speed;
  void Update() override;
};

class Bob : public Component {
 public:
  Bob(float height, float period, float phase) : height(height), period(period), phase(phase) {}
  // period is in seconds and must not be zero, since Update divides by it; phase is in radians.
  float height, period, phase;
  void Start() override;
  void Update() override;

 private:
  // Rest position, read once in Start; Update adds the hop to it.
  Vector3 base_;
};

class Orbit : public Component {
 public:
  Orbit(Vector3 center, float radius, float period, float height)
      : center(center), radius(radius), period(period), height(height) {}
  Vector3 center;
  // height is added to the center's y.
  float radius, period, height;
  void Update() override;
};

}  // namespace bf::showcase
