// A strip through a list of points (laser sights, aim guides, ropes), facing the camera.
#pragma once

#include <vector>

#include "platform/render/component_list.h"

namespace bf {

class LineRenderer : public ListedComponent<LineRenderer> {
 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::white(), endColor = Color::white();
  bool additive = false;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
  void SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
  }
  Vector3 GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vector3::zero();
  }
  void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
  // Points in the world (through the transform unless they are world points already).
  std::vector<Vector3> WorldPositions() const;
};

}  // namespace bf
