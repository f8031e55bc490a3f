// The menu scene's interface: the stage with our character behind, the screen manager with
// every page (main menu, create game, rooms, settings, records), the loading indicator with the
// way into rooms, and the not-enough-coins panel.
#pragma once

#include <functional>

namespace bf {

class ScreenManager;

// Builds the pages into the current scene; the main menu is shown first. While `stayHidden`
// holds the pages stay hidden (a room asked for elsewhere is on its way).
ScreenManager* BuildMenuScreens(std::function<bool()> stayHidden = {});
// Builds them into this device's menu scene each time it loads (and now, when it is up).
void SetupMenuScreens(std::function<bool()> stayHidden = {});

}  // namespace bf
