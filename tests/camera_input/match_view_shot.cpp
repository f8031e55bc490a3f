// Renders a map scene as the local player sees it on foot, with the on-screen controls, and
// writes a PNG: match_view_shot [--map MAP] [--camera fps|tps] [--out FILE] [--width W]
// [--height H] [--frames N]. The character is placed at the map's first free-for-all spawn
// point when the match does not spawn one by itself (no multiplayer service here).
#include <cstdlib>
#include <iostream>
#include <string>

#include "camera_input/match_cameras.h"
#include "character/character_motor.h"
#include "character/character_template.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "match/match_scene.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/input/screen.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_system.h"

// The system's OpenGL driver keeps a few small allocations until exit; they are not ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct ShotOptions {
  std::string map = "Cyberpunk", out = "match_view.png";
  bf::CameraMode camera = bf::CameraMode::FPS;
  int width = 1280, height = 720, frames = 180;
};

bool Parse(int argc, char** argv, ShotOptions& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--map")
      o.map = v;
    else if (a == "--camera")
      o.camera = v == "tps" ? bf::CameraMode::TPS : bf::CameraMode::FPS;
    else if (a == "--out")
      o.out = v;
    else if (a == "--width")
      o.width = std::atoi(v.c_str());
    else if (a == "--height")
      o.height = std::atoi(v.c_str());
    else if (a == "--frames")
      o.frames = std::atoi(v.c_str());
    else
      return false;
  }
  return true;
}

// Our character at a spawn point, as the match controller would put it.
void SpawnOurPlayer() {
  bf::GameController* gc = bf::GameController::instance();
  if (!gc || gc->OurPlayer) return;
  bf::Vector3 at;
  bf::Quaternion facing;
  if (bf::ArenaScript* arena = bf::ArenaScript::instance())
    if (bf::Transform* p = arena->GetTeamRespawnPoint(bf::TeamID::None))
      at = p->position(), facing = p->rotation();
  bf::GameObject* go =
      bf::ObjectTemplates::Instantiate(bf::CharacterTemplates::DefaultTemplateName(), at, facing);
  if (go) gc->OurPlayer = go->GetComponent<bf::CharacterMotor>();
}

}  // namespace

int main(int argc, char** argv) {
  ShotOptions o;
  if (!Parse(argc, argv, o)) {
    std::cerr
        << "usage: match_view_shot [--map MAP] [--camera fps|tps] [--out FILE] [--width W] [--height H] "
           "[--frames N]\n";
    return 2;
  }
  bf::Device device;
  bf::WindowOptions window{.headless = true, .width = o.width, .height = o.height, .screenshotPath = o.out};
  if (!bf::AttachRenderer(device, window)) {
    std::cerr << "no OpenGL renderer available\n";
    return 3;
  }
  {
    bf::Device::Scope scope(device);
    bf::PlayerPrefs::UseStore(std::make_unique<bf::PreferenceStore>());
    bf::RegisterMatchScenes();
    bf::SetupMatchCameras({.startCamera = o.camera});
    if (!device.scenes().LoadNow(o.map)) return 4;
  }
  for (int i = 0; i < o.frames; ++i) {
    device.Tick(1.0f / 60.0f);
    if (i == 30) {
      bf::Device::Scope scope(device);
      SpawnOurPlayer();
    }
  }
  return bf::SaveScreenshot(device, o.out) ? 0 : 5;
}
