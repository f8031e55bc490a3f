// The look of our promotion billboard: two legs, a framed board and on each face a small
// picture of the game's own advertisement (sky, sun, racing chickens on the grass) under the
// game's name in block letters.
#pragma once

#include "platform/core/math.h"

namespace bf {
class GameObject;
}

namespace bf::ads_canvas_look {

// The board's extent and centre in the billboard's space (what shots can hit).
inline constexpr Vector3 BOARD_SIZE{7.4f, 3.8f, 0.5f};
inline constexpr Vector3 BOARD_CENTER{0, 4.4f, 0};

void Build(GameObject& root);

}  // namespace bf::ads_canvas_look
