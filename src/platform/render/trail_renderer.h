// A ribbon left behind a moving object: points older than `time` fade away; the ribbon narrows
// and changes colour from its head to its tail.
#pragma once

#include <deque>

#include "platform/render/component_list.h"

namespace bf {

class TrailRenderer : public ListedComponent<TrailRenderer> {
 public:
  struct Point {
    Vector3 position;
    double time;
  };
  float time = 0.5f;  // seconds a point lives
  float startWidth = 0.3f, endWidth = 0.0f;
  Color startColor = Color::white(), endColor = {1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool additive = false;

  void Clear() { points_.clear(); }
  int positionCount() const { return static_cast<int>(points_.size()); }
  const std::deque<Point>& points() const { return points_; }
  // 0 at the head (newest), 1 at the tail end of life.
  float AgeFraction(const Point& p, double now) const;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::deque<Point> points_;
};

}  // namespace bf
