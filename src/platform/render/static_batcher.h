// Merges the still geometry under a root (map solids, props that never move) into a few big
// meshes with the colours baked into the vertices, one per area of the map, so a whole map
// draws in a handful of calls.
#pragma once

#include "platform/core/game_object.h"

namespace bf {

class StaticBatcher {
 public:
  static constexpr float CELL_SIZE = 48.0f;  // metres per merged area
  // Returns how many merged meshes were made. Renderers already merged, see-through ones and
  // those under inactive objects are left alone.
  static int Combine(GameObject* root);
};

}  // namespace bf
