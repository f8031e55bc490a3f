/*
 * Keeps timestamped positions in a queue, oldest first, so expiry pops from the front and new
 * points join at the back.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf {

void TrailRenderer::OnEnable() {
  ListedComponent::OnEnable();
  points_.clear();
}

float TrailRenderer::AgeFraction(const Point& p, double now) const {
  // A lifetime of zero or less counts as fully aged, which also avoids dividing by zero.
  return time <= 0.0f ? 1.0f : Mathf::Clamp01(static_cast<float>((now - p.time) / time));
}

void TrailRenderer::LateUpdate() {
  double now = Time::timeAsDouble();
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  // Expiry has already run, so a trail that stops emitting still drains away.
  if (!emitting) return;
  Vector3 head = transform()->position();
  if (points_.empty() || Vector3::Distance(points_.back().position, head) >= minVertexDistance)
    points_.push_back({head, now});
}

}  // namespace bf
