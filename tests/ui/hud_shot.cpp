// Renders a match in progress offscreen with the match screen over it and writes a PNG:
// hud_shot [--out FILE] [--width W] [--height H] [--map NAME] [--frames N] [--camera fps|tps] [--mode M]
// [--hide CANVAS|all] (the picture without that canvas, or the world alone). Our character
// stands on the map with three other players in sight; one of them has just been hit (damage
// number and health line), we have been hit from the left, and a kill was just made.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "camera_input/match_cameras.h"
#include "character/character_motor.h"
#include "character/character_template.h"
#include "content/content_scenes.h"
#include "match/game_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "ui/game_window.h"
#include "ui/game_window_layout.h"
#include "ui/hud_manager.h"
#include "ui/match_panels.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace bf;

CharacterMotor* Spawn(const std::string& skin, Vector3 feet, float yaw, int viewId, const std::string& name) {
  GameObject* go =
      ObjectTemplates::Instantiate(skin, feet, Quaternion::Euler(0, yaw, 0), [viewId](GameObject& g) {
        if (auto* view = g.GetComponent<NetworkView>()) view->SetSceneViewID(viewId);
      });
  auto* motor = go->GetComponent<CharacterMotor>();
  motor->playerInfo.name = name;
  return motor;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "hud.png", map = "Yard";
  int width = 1280, height = 720, frames = 40;
  bool fps = false;
  GameMode mode = GameMode::PvP;
  std::string hideCanvas;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--out")
      out = v;
    else if (a == "--width")
      width = std::atoi(v.c_str());
    else if (a == "--height")
      height = std::atoi(v.c_str());
    else if (a == "--map")
      map = v;
    else if (a == "--frames")
      frames = std::atoi(v.c_str());
    else if (a == "--camera")
      fps = v == "fps";
    else if (a == "--mode")
      mode = ParseEnum<GameMode>(v).value_or(GameMode::PvP);
    else if (a == "--hide")
      hideCanvas = v;
    else {
      std::cerr << "unknown option " << a << "\n";
      return 2;
    }
  }
  Device device;
  WindowOptions options{.headless = true, .width = width, .height = height, .screenshotPath = out};
  if (!AttachRenderer(device, options)) {
    std::cerr << "no OpenGL renderer available\n";
    return 3;
  }
  Device::Scope scope(device);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  Network::client();
  CharacterTemplates::RegisterAll();
  content::RegisterMapScenes();
  if (!device.scenes().LoadNow(map)) return 4;
  PhysicsWorld::Current();
  MultiplayerController::gameType() = mode;

  // The match controller without its networking, our character and three others.
  GameObject* gcGo = GameObject::Create("GameController");
  gcGo->SetActive(false);
  auto* gc = gcGo->AddComponent<GameController>();
  GameController::Statics().instance = gc;
  CharacterSeams::Current().match = gc;  // what Awake would register
  const std::string skin = CharacterTemplates::DefaultTemplateName();
  Vector3 at{0, 0.2f, 0};
  CharacterMotor* ours = Spawn(skin, at, 0, 100, "alpha");
  gc->OurPlayer = ours;
  CharacterMotor* others[] = {Spawn(skin, at + Vector3{-3.5f, 0, 13}, 200, 101, "bravo"),
                              Spawn(skin, at + Vector3{2.5f, 0, 9}, 160, 102, "charlie"),
                              Spawn(skin, at + Vector3{7, 0, 20}, 190, 103, "delta")};
  for (CharacterMotor* o : others) o->isPaused = true;  // clones: their own devices move them
  BuildMatchCameras({.startCamera = fps ? CameraMode::FPS : CameraMode::TPS});
  BuildMatchPanels();
  GameWindow* window = GameWindow::instance();
  window->HideNetworkConnectionPanel();
  ours->myTeam = TeamID::TeamA;
  GameController::OurPlayerCreated().Invoke(ours);
  device.RunFrames(frames);
  // The others stand on the ground our character has landed on.
  for (CharacterMotor* o : others) {
    Vector3 p = o->transform()->position();
    o->transform()->SetPosition({p.x, ours->transform()->position().y + 0.25f, p.z});
  }

  gc->TimeUntilTheEndOfLevel = 163.0;
  others[1]->playerInfo.hitPoints = 45;
  window->SetAmmo(17);
  window->SetGrenades(2, 1, 0);
  window->UpdateHP(70);
  ours->fragsCount = 2;
  window->SetChatText(
      {"<b><color=#E8463C>bravo</color></b> joined game", "<b><color=#2F80ED>charlie</color></b>: gg"});
  Vector3 chest = others[1]->transform()->position() + Vector3{0, 1.3f, 0};
  HUDManager::instance()->ShowTextDamage(25, chest);
  ours->DamagedBySomeone.Invoke(ours, others[0]->ViewId());
  GameController::PlayerMakeKill().Invoke();
  window->LogMessage("charlie killed echo");
  for (Canvas* c : device.world().FindObjectsOfType<Canvas>(false))
    if (hideCanvas == "all" || hideCanvas == c->gameObject()->name()) c->gameObject()->SetActive(false);
  device.RunFrames(8);
  if (std::getenv("HUD_SHOT_DEBUG")) {
    Vector3 eye = ours->transform()->position() + Vector3::up();
    for (CharacterMotor* o : others) {
      RaycastHit hit;
      bool any =
          Physics::Raycast(eye, o->transform()->position() - eye, hit, 120.0f, Physics::DefaultRaycastLayers);
      std::cerr << o->playerInfo.name << " seen " << o->lastAtGunPointTime << " now " << Time::time()
                << " ray " << any << " "
                << (hit.collider ? hit.collider->gameObject()->name() : std::string("-")) << "\n";
    }
  }
  return SaveScreenshot(device, out) ? 0 : 5;
}
