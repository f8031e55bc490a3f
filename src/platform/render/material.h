// How a mesh is shaded: one flat colour under the cartoon lighting (light bands, sky and
// ground ambient, a soft rim), optionally glowing or see-through.
#pragma once

#include "platform/core/math.h"

namespace bf {

struct Material {
  Color color = Color::white();
  float rim = 0.35f;         // bright edge facing away from the camera, 0..1
  float emission = 0.0f;     // 0 lit, 1 shows the plain colour (lamps, glowing pickups)
  bool transparent = false;  // blended after the solid geometry (colour alpha)

  static Material Flat(Color c) { return Material{c}; }
  static Material Glow(Color c, float emission = 0.8f) { return Material{c, 0.2f, emission}; }
};

}  // namespace bf
