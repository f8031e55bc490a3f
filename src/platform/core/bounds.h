// An axis-aligned box in world or local space: meshes, colliders and culling share it.
#pragma once

#include <cmath>

#include "platform/core/math.h"

namespace bf {

struct Bounds {
  Vector3 center;
  Vector3 extents;  // half sizes

  static Bounds FromMinMax(Vector3 lo, Vector3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 p) const {
    Vector3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
  }
  void Encapsulate(Vector3 p) { *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
  bool Intersects(const Bounds& o) const {
    Vector3 d = o.center - center, e = o.extents + extents;
    return std::fabs(d.x) <= e.x && std::fabs(d.y) <= e.y && std::fabs(d.z) <= e.z;
  }
};

}  // namespace bf
