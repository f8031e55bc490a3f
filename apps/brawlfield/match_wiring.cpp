#include "brawlfield/match_wiring.h"

#include "brawlfield/command_line_room.h"

#include "ai/bodyguard_templates.h"
#include "ai/zombie_templates.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/match_cameras.h"
#include "character/character_animation.h"
#include "character/character_seams.h"
#include "platform/core/device.h"
#include "ui/bodyguards_widget.h"
#include "ui/boot_error_view.h"
#include "ui/game_window.h"
#include "ui/game_window_layout.h"
#include "ui/hud_manager.h"
#include "ui/hud_seams.h"
#include "ui/match_panels.h"
#include "ui/menu_scene.h"
#include "ui/survival_end_window.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicles_seams.h"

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

// An occupied vehicle as its floating side tag sees it (on the vehicle's object).
class VehicleHudTag : public Component, public IHudVehicle {
 public:
  int ViewId() const override { return vehicle() ? vehicle()->ViewId() : 0; }
  Transform* hudPivot() const override { return vehicle() ? vehicle()->hudPivot : nullptr; }
  CharacterMotor* myDriver() const override { return vehicle() ? vehicle()->myDriver.get() : nullptr; }
  Vehicle* vehicle() const { return GetComponent<Vehicle>(); }
};

// The vehicles' view of the window: the get-in button, and the side tags from the tag manager.
struct VehicleWindow : IVehicleWindow {
  void ShowGetInCarBtn(bool show) override {
    if (GameWindow* window = GameWindow::instance()) window->ShowGetInCarBtn(show);
  }
  void CreateCarTeamIndicator(Vehicle& car) override {
    HUDManager* hud = HUDManager::instance();
    if (!hud) return;
    auto* tag = car.GetComponent<VehicleHudTag>();
    if (!tag) tag = car.gameObject()->AddComponent<VehicleHudTag>();
    hud->CreateCarTeamIndicator(*tag);
  }
  void RemoveCarTeamIndicator(Vehicle& car) override {
    HUDManager* hud = HUDManager::instance();
    if (auto* tag = car.GetComponent<VehicleHudTag>(); hud && tag) hud->RemoveCarTeamIndicator(*tag);
  }
};

// A room asked for on the command line keeps the menu's pages hidden while it is on its way
// and while the device plays in it; back in the menu afterwards they are there.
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
  SetupMenuScreens(CommandLineRoomUnderway);
  SetupBootErrorView();
  ZombieTemplates::RegisterAll();
  BodyguardTemplates::RegisterAll();
  SurvivalEndWindow::BuildInEverySurvivalScene();
  BodyguardsWidget::BuildInEveryMatchScene();
  Device& device = Device::Current();
  CharacterSeams::Current().hud = &device.Get<CharacterHud>();
  VehiclesSeams::Current().window = &device.Get<VehicleWindow>();
  CharacterSeams::Current().autoshootEnabled = [] {
    GameInputController* input = GameInputController::instance();
    return input && input->autoshootEnabled;
  };
}

}  // namespace bf::app
