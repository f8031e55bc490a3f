/*
 * Moves objects each frame: one turns by the elapsed time, while the others compute their position
 * from the absolute clock, so errors don't build up.
 */
#include "platform/showcase/showcase_motion.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf::showcase {

void Spin::Update() { transform()->Rotate(speed * Time::deltaTime(), Space::World); }

void Bob::Start() { base_ = transform()->localPosition(); }

void Bob::Update() {
  float t = Time::time() / period * 2.0f * Mathf::PI + phase;
  // The absolute value turns each sine wave into two hops per period.
  transform()->SetLocalPosition(base_ + Vector3(0, std::fabs(std::sin(t)) * height, 0));
}

void Orbit::Update() {
  float a = Time::time() / period * 2.0f * Mathf::PI;
  transform()->SetPosition(
      center + Vector3(std::cos(a) * radius, height + 0.4f * std::sin(a * 2.0f), std::sin(a) * radius));
}

}  // namespace bf::showcase
