// Puts the match screen into every map scene the game loads: the on-screen controls and the
// cameras, the in-match window with its HUD and panels, and the links the characters use to
// reach them; the menu's pages into the menu scene and the boot screen's error notice.
#pragma once

#include "data/game_types.h"

namespace bf::app {

// Once per device, before the first scene loads.
void WireMatchScreen(CameraMode startCamera);

}  // namespace bf::app
