#include "brawlfield/match_wiring.h"

#include "brawlfield/command_line_room.h"

#include "camera_input/game_input_controller.h"
#include "camera_input/match_cameras.h"
#include "character/character_animation.h"
#include "character/character_seams.h"
#include "platform/core/device.h"
#include "ui/game_window.h"
#include "ui/game_window_layout.h"
#include "ui/hud_manager.h"
#include "ui/match_panels.h"
#include "ui/start_panel.h"

namespace bf::app {

namespace {

// The characters' view of the HUD: name tags from the tag manager, counters from the window.
struct CharacterHud : ICharacterHud {
  void ShowHUDofPlayer(CharacterMotor* player, bool show) override {
    if (HUDManager* hud = HUDManager::instance()) hud->ShowHUDofPlayer(player, show);
  }
  void UpdateFragsCount() override {
    if (GameWindow* window = GameWindow::instance()) window->UpdateFragsCount();
  }
};

// A room asked for on the command line keeps the start panel hidden while it is on its way
// and while the device plays in it; back in the menu afterwards the panel is there.
bool CommandLineRoomUnderway() {
  auto* room = Device::Current().world().FindObjectOfType<CommandLineRoom>(true);
  return room && room->underway();
}

}  // namespace

void WireMatchScreen(CameraMode startCamera) {
  RegisterHudTemplates();
  // Controls first: the window adopts their input controller when it is built.
  SetupMatchCameras({.startCamera = startCamera, .controls = true});
  SetupGameWindow();
  SetupMatchPanels();
  SetupStartPanel(CommandLineRoomUnderway);
  Device& device = Device::Current();
  CharacterSeams::Current().hud = &device.Get<CharacterHud>();
  CharacterSeams::Current().autoshootEnabled = [] {
    GameInputController* input = GameInputController::instance();
    return input && input->autoshootEnabled;
  };
}

}  // namespace bf::app
