// Per-frame cost of the match screen on one device: our character with nine other players in
// view, each with its name tag placed every frame, the clock, the counters and the canvases'
// layout. Compared with the same frame without the window, and with the tag pass alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "match/game_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "ui/game_window.h"
#include "ui/game_window_layout.h"
#include "ui/hud_manager.h"

namespace bf {
namespace {

constexpr const char* SKIN = "hud_bench_rooster";
constexpr int OTHERS = 9;

struct Match {
  Device device{DeviceOptions{.name = "hud-bench", .fixedFrameTime = 1.0f / 60.0f}};
  Device::Scope scope{device};
  GameController* gc = nullptr;

  explicit Match(bool withWindow) {
    static bool registered = false;
    if (!registered) {
      Log::SetLevel("warn");
      CharacterTemplates::Register({CharacterSkin{SKIN}}, CharacterTemplateValues{});
      registered = true;
    }
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    Screen::SetResolution(1280, 720, false);
    PhysicsWorld::Current();
    Network::client();
    MultiplayerController::gameType() = GameMode::PvP;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{200, 1, 200});
    GameObject* gcGo = GameObject::Create("GameController");
    gcGo->SetActive(false);
    gc = gcGo->AddComponent<GameController>();
    GameController::Statics().instance = gc;
    CharacterSeams::Current().match = gc;  // what Awake would register
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 2, -6});
    camGo->AddComponent<Camera>();
    if (withWindow) BuildGameWindow();
    gc->OurPlayer = Spawn({0, 0, 0}, 0, 100);
    for (int i = 0; i < OTHERS; ++i) {
      CharacterMotor* other = Spawn({-8.0f + 2.0f * i, 0, 14.0f + (i % 3) * 3.0f}, 180, 101 + i);
      other->isPaused = true;  // a clone: its own device moves it
    }
    device.RunFrames(10);
  }

  CharacterMotor* Spawn(Vector3 feet, float yaw, int viewId) {
    GameObject* go =
        ObjectTemplates::Instantiate(SKIN, feet, Quaternion::Euler(0, yaw, 0), [viewId](GameObject& g) {
          if (auto* view = g.GetComponent<NetworkView>()) view->SetSceneViewID(viewId);
        });
    return go->GetComponent<CharacterMotor>();
  }
};

void BM_FrameWithHud(benchmark::State& state) {
  Match m(true);
  for (auto _ : state) {
    m.gc->TimeUntilTheEndOfLevel -= 1.0 / 60.0;
    m.device.Tick();
  }
  state.counters["tags"] = static_cast<double>(HUDManager::instance()->huds.size());
}
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMicrosecond);

void BM_FrameWithoutHud(benchmark::State& state) {
  Match m(false);
  for (auto _ : state) {
    m.gc->TimeUntilTheEndOfLevel -= 1.0 / 60.0;
    m.device.Tick();
  }
}
BENCHMARK(BM_FrameWithoutHud)->Unit(benchmark::kMicrosecond);

// The HUD's own per-frame work: the tag pass, the clock and the layout of its canvases.
void BM_HudPassOnly(benchmark::State& state) {
  Match m(true);
  HUDManager* tags = HUDManager::instance();
  GameWindow* window = GameWindow::instance();
  for (auto _ : state) {
    m.gc->TimeUntilTheEndOfLevel -= 1.0 / 60.0;
    tags->LateUpdate();
    window->Update();
    Canvas::ForceUpdateCanvases();
  }
}
BENCHMARK(BM_HudPassOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
