// The "MainMenu" backdrop: a round stage in a friendly room where the character and shop
// items are shown, with the pivots the menu screens put them on and the camera's place.
#pragma once

#include "platform/core/game_object.h"

namespace bf::content {

namespace menu_parts {
inline constexpr const char* ROOT = "MenuStage";
inline constexpr const char* PLAYER_PIVOT = "PlayerShowPivot";  // the character stands here
inline constexpr const char* ITEM_PIVOT = "ItemShowPivot";      // a shop item turns here
inline constexpr const char* CAMERA_POINT = "MenuCameraPoint";  // where the menu camera sits
}  // namespace menu_parts

GameObject* BuildMenuStage();

}  // namespace bf::content
