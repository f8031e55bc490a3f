/*
 * Converts a line's stored points to world space, on a copy.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/game_object.h"

namespace bf {

std::vector<Vector3> LineRenderer::WorldPositions() const {
  std::vector<Vector3> out;
  out.reserve(positions.size() + 1);
  for (Vector3 p : positions) out.push_back(useWorldSpace ? p : transform()->TransformPoint(p));
  // Two points would only retrace the same segment, so closing needs three.
  if (loop && out.size() > 2) out.push_back(out.front());
  return out;
}

}  // namespace bf
