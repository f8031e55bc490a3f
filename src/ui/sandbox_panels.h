// The sandbox's part of the in-match window: the inventory, the placement controls and the save
// panel with its button in the pause window. Built only for sandbox rooms.
#pragma once

namespace bf {

class GameWindow;
class PauseWindow;

void BuildSandboxPanels(GameWindow& window, PauseWindow* pause);

}  // namespace bf
