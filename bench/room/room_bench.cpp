// One frame of a ten-player free-for-all on the device that watches it: our character stands on
// the map with the game's match screen (HUD, cameras, on-screen controls) and no renderer, while
// nine computer players, each on a device of its own, walk, aim and fire automatic weapons.
// Their characters reach us as clones over the in-memory service. Only the watching device's
// tick is timed: physics, characters, clones, weapons, projectiles, the match controller and
// the HUD. The other devices and the server run between the timed ticks.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/bot_fleet.h"
#include "brawlfield/match_wiring.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "character/character_replication.h"
#include "character/character_template.h"
#include "data/game_types.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "match/game_scenes.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/screen.h"
#include "platform/net/network_view.h"
#include "platform/pool/object_pool.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/render_system.h"
#include "platform/services/system_info.h"
#include "platform/ui/canvas.h"
#include "services/quality_setting.h"
#include "sim/sim_harness.h"
#include "ui/game_window.h"
#include "ui/hud_manager.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {
namespace {

constexpr int OTHERS = 9;
// Frames before timing starts (everybody in, armed and fighting) and timed frames of a drawn
// match; BF_BENCH_WARM_UP and BF_BENCH_DRAWN_FRAMES shorten them for quick looks.
int FramesFromEnvironment(const char* name, int frames) {
  const char* text = std::getenv(name);
  int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : frames;
}
const int WARM_UP_FRAMES = FramesFromEnvironment("BF_BENCH_WARM_UP", 15 * 60);
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;
constexpr const char* ROOM = "bench";
const char* const AUTOMATIC_GUNS[] = {"smg", "assault_rifle", "machine_gun"};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RegisterScenes() {
  Log::SetLevel("warn");
  RegisterBootAndMenuScenes();
  RegisterMatchScenes();
  RegisterMapSceneFallbacks();
}

bool IsAutomatic(const BaseWeaponScript* gun) {
  return gun && std::find(std::begin(AUTOMATIC_GUNS), std::end(AUTOMATIC_GUNS), gun->gunId()) !=
                    std::end(AUTOMATIC_GUNS);
}

// Draws one of the automatic guns on a bot's character that holds another, as its player does
// from the weapon list. True when the character holds one.
bool ArmWithAutomaticGun(BotDevice& bot, int index) {
  CharacterMotor* me = bot.character();
  if (!me) return false;
  Device::Scope scope(bot.device());
  if (IsAutomatic(PlayerLink::CurrentWeapon(me))) return true;
  if (PlayerWeaponManager* set = PlayerLink::WeaponSet(me))
    set->SelectWeapon(std::string(AUTOMATIC_GUNS[index % std::size(AUTOMATIC_GUNS)]));
  return false;
}

struct TenPlayerRoom {
  sim::SimHarness sim;
  BotFleet fleet;  // before the harness goes: the bots leave first
  Device* viewer = nullptr;
  int kills = 0;
  int armedBots = 0;

  // `quality`: the viewer draws into a hidden 1280x720 window at that quality choice.
  TenPlayerRoom(bool matchScreen, MapID map, const char* quality = nullptr) {
    RegisterScenes();
    viewer = &sim.AddDevice("viewer");
    sim.On(*viewer, [&] {
      if (quality) drawn = AttachWindow(quality);
      SetUpViewer(matchScreen);
    });
    sim.Connect(*viewer, "viewer");
    sim.RunUntil([&] { return sim.ClientOf(*viewer).inLobby(); });
    RoomOptions o;
    o.maxPlayers = OTHERS + 1;
    o.customRoomProperties = {
        {"mode", NetValue(GameMode::PvP)}, {"map", NetValue(map)}, {"pass", NetValue("")}};
    o.customRoomPropertiesForLobby = {"starttime", "mode", "map", "pass"};
    sim.CreateRoom(*viewer, ROOM, o);
    StartBots();
    sim.On(*viewer, [&] { GameController::PlayerKilled().Subscribe([this](CharacterMotor*) { ++kills; }); });
    for (int i = 0; i < WARM_UP_FRAMES; ++i) Frame();
    fleet.ResetStats();
    kills = 0;
  }
  ~TenPlayerRoom() { fleet.Stop(); }

  bool drawn = false;
  double lastCpuSeconds = 0;  // the viewer's last tick on this thread

  bool AttachWindow(const char* quality) {
    setenv("LP_NUM_THREADS", "2", 0);
    WindowOptions o{
        .headless = false, .width = 1280, .height = 720, .vsync = false, .targetFps = 0, .hidden = true};
    if (!AttachRenderer(*viewer, o)) return false;
    RenderSystem* renderer = viewer->GetSystem<RenderSystem>();
    SystemInfo::Current().SetGraphicsDeviceName(renderer->backend().deviceName());
    QualitySetting::Apply(quality);
    return renderer->windowed();
  }

  void SetUpViewer(bool matchScreen) {
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    StorageController::SetPlayerName("viewer");
    StorageController::SetIsFirstLaunch(false);
    StorageController::SetSelectedPlayer(CharacterTemplates::DefaultTemplateName());
    Screen::SetResolution(1280, 720, false);
    if (matchScreen) app::WireMatchScreen(CameraMode::FPS);
    if (!Device::Current().scenes().LoadNow(scene_names::MAIN_MENU)) BuildMenuSingletons();
    MultiplayerController::gameType() = GameMode::PvP;
  }

  void StartBots() {
    BotFleetOptions f;
    f.count = OTHERS;
    f.copyPlayerSettings = false;
    f.customize = [this](BotDeviceOptions& b) {
      b.settings.connect.appId = "brawlfield-test";
      b.settings.connect.transportFactory = [this] { return sim.net.Connect(sim::SERVER_ADDRESS); };
      b.clock = [this] { return sim.net.now(); };
    };
    fleet.Start(*viewer, f);
  }

  // One frame of the whole room; returns how long the viewing device's tick took.
  double Frame() {
    sim.net.Advance(sim::FRAME);
    sim.server->Tick();
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ThreadCpuSeconds();
    viewer->Tick();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    lastCpuSeconds = ThreadCpuSeconds() - cpuStart;
    fleet.Tick(sim::FRAME);
    armedBots = 0;
    for (int i = 0; i < fleet.size(); ++i) armedBots += ArmWithAutomaticGun(fleet.bot(i), i) ? 1 : 0;
    return seconds;
  }

  std::vector<CharacterReplication*> Clones() {
    std::vector<CharacterReplication*> clones;
    for (CharacterReplication* r : viewer->world().FindObjectsOfType<CharacterReplication>()) {
      NetworkView* view = r->GetComponent<NetworkView>();
      if (view && !view->isMine()) clones.push_back(r);
    }
    return clones;
  }
};

// CPU seconds spent so far by the software rasteriser's threads (Mesa names them
// "llvmpipe-N"); zero where there are none.
double RasteriserCpuSeconds() {
  double ticks = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (!std::getline(comm, name) || name.rfind("llvmpipe", 0) != 0) continue;
    std::ifstream stat(task.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 13 && fields >> field; ++i) {
    }
    double user = 0, system = 0;
    fields >> user >> system;
    ticks += user + system;
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

TenPlayerRoom& WatchedRoom() {
  static TenPlayerRoom room(true, MapID::Yard);
  return room;
}

void ReportRoom(benchmark::State& state, TenPlayerRoom& room) {
  state.counters["armed_bots"] = room.armedBots;
  Device::Scope scope(*room.viewer);
  state.counters["clones"] = static_cast<double>(room.Clones().size());
  GameController* gc = GameController::instance();
  state.counters["players"] = gc ? static_cast<double>(gc->AllPlayersNotDublicated().size()) : 0.0;
  state.counters["kills_per_min"] = room.kills * 3600.0 / static_cast<double>(state.iterations());
  HUDManager* tags = HUDManager::instance();
  state.counters["name_tags"] = tags ? static_cast<double>(tags->huds.size()) : 0.0;
  state.counters["bot_us_per_frame"] = room.fleet.stats().CpuPerBotFrame() * 1e6;
}

void RunViewerFrames(benchmark::State& state, TenPlayerRoom& room) {
  std::vector<double> frames;
  double bullets = 0;
  room.kills = 0;
  for (auto _ : state) {
    double seconds = room.Frame();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000.0);
    Device::Scope scope(*room.viewer);
    bullets += ObjectPool::CountSpawned("GunBullet");
  }
  double mean = 0;
  for (double ms : frames) mean += ms / static_cast<double>(frames.size());
  std::sort(frames.begin(), frames.end());
  state.counters["share_of_16.7ms_%"] = 100.0 * mean / FRAME_BUDGET_MS;
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
  state.counters["worst_ms"] = frames.back();
  state.counters["bullets_in_flight"] = bullets / static_cast<double>(state.iterations());
  ReportRoom(state, room);
}

// The whole frame of the watching device, match screen included.
void BM_ViewerFrameInTenPlayerRoom(benchmark::State& state) { RunViewerFrames(state, WatchedRoom()); }
BENCHMARK(BM_ViewerFrameInTenPlayerRoom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1800);

// The same room watched by a device without the match screen: what the HUD, cameras and
// controls add to the frame.
void BM_ViewerFrameWithoutMatchScreen(benchmark::State& state) {
  TenPlayerRoom room(false, MapID::Yard);
  RunViewerFrames(state, room);
}
BENCHMARK(BM_ViewerFrameWithoutMatchScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1800);

// The nine clones placed between their samples and the HUD brought up to date (name tags,
// clock and counters, the canvases' layout), on the watched room's live clones and tags.
void BM_NineClonesAndHudUpdate(benchmark::State& state) {
  TenPlayerRoom& room = WatchedRoom();
  room.kills = 0;
  for (auto _ : state) {
    room.Frame();
    Device::Scope scope(*room.viewer);
    std::vector<CharacterReplication*> clones = room.Clones();
    auto start = std::chrono::steady_clock::now();
    for (CharacterReplication* c : clones) c->UpdateClonePosition();
    if (HUDManager* tags = HUDManager::instance()) tags->LateUpdate();
    if (GameWindow* window = GameWindow::instance()) window->Update();
    Canvas::ForceUpdateCanvases();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  ReportRoom(state, room);
}
BENCHMARK(BM_NineClonesAndHudUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1800);

// What the player sees: a ten-player room on Cyberpunk with the match screen, drawn into a
// 1280x720 window through Mesa's software rasteriser on two threads (LP_NUM_THREADS=2 unless
// set), at each quality choice. The time is the viewer's whole frame: game, HUD and drawing.
void BM_DrawnMatchFrame(benchmark::State& state) {
  static const char* const CHOICES[] = {"high", "medium", "low", "auto"};
  const char* quality = CHOICES[state.range(0)];
  TenPlayerRoom room(true, MapID::Cyberpunk, quality);
  if (!room.drawn) {
    state.SkipWithError("no OpenGL renderer (no display and no offscreen EGL)");
    return;
  }
  state.SetLabel(quality);
  std::vector<double> frames;
  double rasteriserStart = RasteriserCpuSeconds(), viewerCpu = 0;
  for (auto _ : state) {
    double seconds = room.Frame();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000.0);
    viewerCpu += room.lastCpuSeconds;
  }
  state.counters["viewer_cpu_ms"] = viewerCpu * 1000.0 / static_cast<double>(frames.size());
  state.counters["raster_cpu_ms"] =
      (RasteriserCpuSeconds() - rasteriserStart) * 1000.0 / static_cast<double>(frames.size());
  double total = 0;
  for (double ms : frames) total += ms;
  std::sort(frames.begin(), frames.end());
  state.counters["fps"] = 1000.0 * static_cast<double>(frames.size()) / total;
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
  Device::Scope scope(*room.viewer);
  const RenderStats& s = room.viewer->GetSystem<RenderSystem>()->stats();
  state.counters["render_scale"] = s.renderScale;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["interface_triangles"] = static_cast<double>(s.interface);
  ReportRoom(state, room);
}
BENCHMARK(BM_DrawnMatchFrame)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FramesFromEnvironment("BF_BENCH_DRAWN_FRAMES", 600));

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
