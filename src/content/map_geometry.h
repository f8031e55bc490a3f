// Geometric questions about a map's static solids, answered from the document alone (no
// physics world): what lies below a point, whether a point is inside a solid, the map bounds.
#pragma once

#include <optional>
#include <vector>

#include "content/map_document.h"

namespace bf::content {

struct RayInterval {
  float enter = 0.0f;
  float exit = 0.0f;
};

// Where the ray `origin + t * dir` (t >= 0) passes through the primitive, if it does.
std::optional<RayInterval> IntersectRay(const MapPrimitive& solid, Vector3 origin, Vector3 dir);
bool Contains(const MapPrimitive& solid, Vector3 point);

class MapGeometryQuery {
 public:
  explicit MapGeometryQuery(const std::vector<MapPrimitive>& solids);
  // Distance straight down from `from` to the first solid surface within `maxDistance`.
  std::optional<float> DistanceBelow(Vector3 from, float maxDistance) const;
  bool InsideSolid(Vector3 point) const;
  Vector3 boundsMin() const { return min_; }
  Vector3 boundsMax() const { return max_; }

 private:
  const std::vector<MapPrimitive>& solids_;
  Vector3 min_, max_;
};

}  // namespace bf::content
