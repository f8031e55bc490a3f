#include "brawlfield/game_app.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ai/bodyguard_templates.h"
#include "ai/bot_brain.h"
#include "ai/bot_fleet.h"
#include "brawlfield/bodyguard_start.h"
#include "brawlfield/command_line_room.h"
#include "brawlfield/frame_pacer.h"
#include "brawlfield/local_database.h"
#include "brawlfield/match_limit.h"
#include "brawlfield/match_report.h"
#include "brawlfield/match_wiring.h"
#include "brawlfield/vehicle_start.h"
#include "content/content_scenes.h"
#include "data/game_config_data.h"
#include "data/storage_controller.h"
#include "economy/ads_controller.h"
#include "embedded/embedded_server_host.h"
#include "match/game_scenes.h"
#include "match/match_scene.h"
#include "match/multiplayer_settings.h"
#include "match/network_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "platform/render/render_system.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/local_system_info.h"
#include "platform/services/system_info.h"
#include "platform/showcase/showcase_scene.h"
#include "platform/web/web_client.h"
#include "saves/firebase_settings.h"
#include "server/server_config.h"
#include "services/analitics_manager.h"
#include "services/fps_logger.h"
#include "services/gps_controller.h"
#include "services/log_listener.h"
#include "services/quality_setting.h"
#include "ui/house_ad_screen.h"
#include "ui/match_panels.h"
#include "ui/menu_texts.h"
#include "vehicles/vehicle_templates.h"

namespace bf::app {

namespace {
volatile std::sig_atomic_t stopSignal = 0;
void OnStopSignal(int) { stopSignal = 1; }

// Seconds of game time played: the network clock of a game that runs faster than real time.
std::atomic<double> gameClock{0.0};

uint64_t ChooseSeed(const AppOptions& o) {
  if (o.seed != 0) return o.seed;
  return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

bool ReachedLimit(const AppOptions& o, Device& device) {
  if (o.frames && device.time().frameCount >= *o.frames) return true;
  if (o.seconds && device.time().time >= *o.seconds - 1e-6) return true;
  return false;
}

// Points BF_ASSETS at the game's data when it is not set: ./assets, else the first "assets"
// folder above the executable (build/bin -> assets).
void FindAssets() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("BF_ASSETS"); env && *env) return;
  std::error_code ec;
  fs::path found;
  if (fs::is_regular_file("assets/catalog.json", ec)) found = fs::absolute("assets", ec);
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  for (fs::path dir = exe.parent_path(); found.empty() && !dir.empty() && dir != dir.root_path();
       dir = dir.parent_path())
    if (fs::is_regular_file(dir / "assets" / "catalog.json", ec)) found = dir / "assets";
  if (!found.empty()) setenv("BF_ASSETS", found.c_str(), 1);
}

std::string AssetPath(const std::string& name) {
  const char* dir = std::getenv("BF_ASSETS");
  return std::string(dir && *dir ? dir : "assets") + "/" + name;
}

// Installs the settings on the device. Without a database host the shipped parameters are
// served from 127.0.0.1 by `localDb`. The token secret is never logged.
bool ApplySettings(const AppOptions& o, std::unique_ptr<LocalDatabase>& localDb) {
  if (!o.configFile.empty()) Log::Info("settings read from " + o.configFile);
  MultiplayerSettings::Current().connect.serverAddress = o.server;
  InstallEmbeddedServer();
  if (o.server.empty() && o.unpaced) {
    // Faster than real time: a private server whose room clock is our game clock, so matches
    // start and end by the game time played, not by the wall clock.
    Network::UseLocalClock([] { return gameClock.load(std::memory_order_relaxed); });
  } else if (o.server.empty()) {
    Network::ShareEmbeddedServerOn(server::DEFAULT_PORT);
  }
  NetworkManager::Statics().configsUrl = o.configsUrl;
  FirebaseSettings& db = FirebaseSettings::Current();
  db.tokenSecret = o.tokenSecret;
  db.defaultHost = o.database;
  if (db.defaultHost.empty()) {
    localDb = std::make_unique<LocalDatabase>();
    std::string error;
    if (!localDb->Open(AssetPath("params.json"), &error)) {
      Log::Error(error);
      return false;
    }
    db.defaultHost = localDb->host();
  }
  Log::Info("multiplayer service: " + (o.server.empty() ? std::string("embedded server") : o.server) +
            "; database: " + (o.database.empty() ? "shipped parameters on " + db.defaultHost : o.database));
  return true;
}

// Opens the window (or the offscreen surface of a screenshot); true when frames are drawn.
// Without a display the game goes on headless, as it does when asked to.
bool AttachWindow(const AppOptions& o, Device& device) {
  WindowOptions w;
  w.headless = o.headless && o.screenshot.empty();
  w.width = o.windowWidth;
  w.height = o.windowHeight;
  w.fullscreen = o.fullscreen;
  w.screenshotPath = o.screenshot;
  bool attached = AttachRenderer(device, w);
  if (!attached && !w.headless) Log::Warn("no window could be opened; running headless");
  auto* renderer = device.GetSystem<RenderSystem>();
  if (renderer) SystemInfo::Current().SetGraphicsDeviceName(renderer->backend().deviceName());
  QualitySetting::Apply(o.quality.empty() ? QualitySetting::Stored() : o.quality);
  if (renderer && renderer->windowed()) Log::Info(QualitySetting::Describe());
  return attached && renderer && renderer->windowed();
}

// The log console, from the first line on, and the frame-rate readout in every scene the game
// loads (it counts only where the player's storage is up).
void WireDiagnostics(const AppOptions& o, Device& device) {
  GameObject* console = GameObject::Create("LogConsole");
  console->MarkDontDestroyOnLoad();
  console->AddComponent<LogListener>()->shown = o.logConsole;
  device.scenes().sceneLoaded.Subscribe([showFps = o.showFps](const std::string&) {
    GameObject::Create("FPSLogger")->AddComponent<FPSLogger>()->shown = showFps;
  });
}

// The first scene: a viewer, the scene asked for, or the boot scene.
bool LoadFirstScene(const AppOptions& o, Device& device) {
  if (!o.viewMap.empty()) return content::SetUpMapView(o.viewMap);
  if (!o.viewItem.empty()) return content::SetUpItemView(o.viewItem);
  return device.scenes().LoadNow(o.scene.empty() ? scene_names::BOOT : o.scene);
}

void StartBots(const AppOptions& o, Device& device, float frameTime, BotFleet& bots) {
  if (o.bots <= 0 && !o.fillRooms) return;
  BotFleetOptions fleet;
  fleet.count = o.bots;
  fleet.fill = o.bots <= 0 && o.fillRooms;
  // Fill-in players get friendly names; a fixed fleet (tools, tests) is named after us.
  fleet.names = fleet.fill ? BotFleetOptions::Names::Cartoon : BotFleetOptions::Names::AfterPlayer;
  fleet.difficulty = ParseBotDifficulty(o.botDifficulty).value_or(BotDifficulty::Normal);
  fleet.seed = device.options().seed;
  fleet.fixedFrameTime = frameTime;
  bots.Start(device, fleet);
  if (!fleet.fill)
    Log::Info(std::to_string(bots.size()) + " computer players (" + o.botDifficulty + ") will join our room");
}

// The computer takes our own character's controls, at the bots' difficulty.
void StartAutoplay(const AppOptions& o) {
  // Nobody plays a headless demo: our character joins the computer players.
  if (!o.autoplay && !(o.demo && o.headless)) return;
  GameObject* go = GameObject::Create("Autoplay");
  go->MarkDontDestroyOnLoad();
  go->AddComponent<BotBrain>(
      BotSkill::For(ParseBotDifficulty(o.botDifficulty).value_or(BotDifficulty::Normal)));
  Log::Info("the computer plays our character");
}

// A web request, a connection or a room operation under way needs an answer from outside.
bool WaitsForTheService(Device& device) {
  Device::Scope scope(device);
  if (WebClient* web = device.GetSystem<WebClient>(); web && web->pendingCount() > 0) return true;
  ClientState s = Network::state();
  return s == ClientState::Connecting || s == ClientState::JoiningLobby || s == ClientState::Joining ||
         s == ClientState::Leaving;
}

bool AnyoneWaitsForTheService(Device& device, BotFleet& bots) {
  if (WaitsForTheService(device)) return true;
  for (int i = 0; i < bots.size(); ++i)
    if (WaitsForTheService(bots.bot(i).device())) return true;
  return false;
}

// `--vehicle`: our character starts in a vehicle of the catalog.
bool AddVehicleStart(const AppOptions& o) {
  if (o.vehicle.empty()) return true;
  if (!IsDrivableVehicleId(o.vehicle)) {
    std::string ids;
    for (const VehicleTemplateInfo& info : CatalogVehicleTemplates()) ids += " " + info.id;
    Log::Error("--vehicle " + o.vehicle + ": no such vehicle; the catalog has" + ids);
    return false;
  }
  GameObject* go = GameObject::Create("VehicleStart");
  go->MarkDontDestroyOnLoad();
  go->AddComponent<VehicleStart>(o.vehicle, o.autoplay || (o.demo && o.headless));
  return true;
}

// `--bodyguard`: a bodyguard at our character's side.
bool AddBodyguardStart(const AppOptions& o) {
  if (o.bodyguard.empty()) return true;
  if (!IsBodyguardId(o.bodyguard)) {
    std::string ids;
    for (const BodyguardKind& kind : BodyguardTemplates::Kinds()) ids += " " + kind.id;
    Log::Error("--bodyguard " + o.bodyguard + ": no such bodyguard; the catalog has" + ids);
    return false;
  }
  GameObject* go = GameObject::Create("BodyguardStart");
  go->MarkDontDestroyOnLoad();
  go->AddComponent<BodyguardStart>(o.bodyguard);
  return true;
}

void ReportBots(BotFleet& bots) {
  if (bots.size() == 0) return;
  Log::Info("computer players: " + std::to_string(bots.stats().CpuPerBotFrame() * 1e6) +
            " us of CPU per bot per frame");
  bots.Stop();
}

// What the game tells of itself (its version on the menu), the interface language asked for and
// whether links may open.
void InstallSystemInfo(const AppOptions& o) {
  LocalSystemInfoOptions info;
  info.version = BF_VERSION;
  info.language = o.language;
  // Links open for a person at the window, not for the computer playing our character.
  info.opensLinks = !o.headless && !o.autoplay;
  SystemInfo::Install(std::make_unique<LocalSystemInfo>(info));
  if (!o.language.empty()) menu_text::SetLanguage(SystemInfo::Current().languageCode());
}

// Our own advertisements (the house promotion) paced by the controller, the end-of-match
// interstitial, analytics to the profile's file or to the configured address, and the sign-in
// to the game services.
void StartAdsAndAnalytics(const AppOptions& o) {
  GameObject* go = GameObject::Create("AdsController");
  go->AddComponent<AdsController>();
  HouseAdScreen::Create();
  MatchPanels::Current().requestEndOfMatchAd = [] {
    if (AdsController* ads = AdsController::instance()) ads->ShowAdsOnGameFinished(0);
  };
  if (!o.analyticsUrl.empty()) AnalyticsSink::Install(std::make_unique<WebAnalyticsSink>(o.analyticsUrl));
  AnaliticsManager::Install();
  // Game services: the profile signs in and its experience goes on the leaderboard.
  GameObject::Create("GPSController")->AddComponent<GPSController>();
}

// The match setup this game brings: our name, and the period of a room whose clock we start.
void ApplyMatchOptions(const AppOptions& o) {
  if (!o.playerName.empty()) StorageController::SetPlayerName(o.playerName);
  if (o.matchSeconds) GameConfigData::Current().levelDuration = *o.matchSeconds;
}

MatchLimit* AddMatchLimit(const AppOptions& o) {
  if (!o.matches) return nullptr;
  GameObject* go = GameObject::Create("MatchLimit");
  go->MarkDontDestroyOnLoad();
  return go->AddComponent<MatchLimit>(*o.matches);
}

void AddCommandLineRoom(const AppOptions& o) {
  if (o.roomAction == RoomAction::None) return;
  GameObject* go = GameObject::Create("CommandLineRoom");
  go->MarkDontDestroyOnLoad();
  go->AddComponent<CommandLineRoom>(o);
}
}  // namespace

int RunGame(const AppOptions& options) {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  Log::SetLevel(options.logLevel);
  FindAssets();

  const float headlessDt = options.fixedDt > 0 ? options.fixedDt : 1.0f / 60.0f;
  DeviceOptions deviceOptions{.name = "",
                              .seed = ChooseSeed(options),
                              .fixedFrameTime = headlessDt,
                              .profile = options.profile,
                              .headless = options.headless};
  Device device(deviceOptions);
  Device::Scope scope(device);
  Log::Info("brawlfield " BF_VERSION " starting (" + std::string(options.headless ? "headless" : "windowed") +
            ", profile " + options.profile + ")");

  std::unique_ptr<LocalDatabase> localDb;
  if (!ApplySettings(options, localDb)) return 2;
  RegisterBootAndMenuScenes();
  RegisterMatchScenes();
  RegisterMapSceneFallbacks();
  RegisterShowcaseScene();
  // The looking tools show a map or an item alone, without the match screen.
  if (options.viewMap.empty() && options.viewItem.empty()) WireMatchScreen(options.camera);
  InstallSystemInfo(options);  // before the window names the graphics device in it
  const bool drawn = AttachWindow(options, device);
  WireDiagnostics(options, device);
  AttachAudio(device, drawn && options.screenshot.empty());   // silent without a sound device
  const bool realTime = drawn && options.screenshot.empty();  // a window paces itself
  ApplyMatchOptions(options);
  StartAdsAndAnalytics(options);
  AddCommandLineRoom(options);
  MatchLimit* matchLimit = AddMatchLimit(options);
  if (!LoadFirstScene(options, device)) return 2;
  if (options.headless) ReportKillsAsTheyHappen();
  BotFleet bots;  // destroyed before the device
  StartBots(options, device, headlessDt, bots);
  StartAutoplay(options);
  if (!AddVehicleStart(options)) return 2;
  if (!AddBodyguardStart(options)) return 2;

  FramePacer pacer(headlessDt);
  while (!stopSignal && !device.quitRequested() && !ReachedLimit(options, device)) {
    float dt = options.fixedDt > 0 || !realTime ? headlessDt : pacer.MeasureFrame();
    device.Tick(dt);
    bots.Tick(dt);
    gameClock.store(gameClock.load(std::memory_order_relaxed) + dt, std::memory_order_relaxed);
    // Unpaced frames go at real time while something waits for the service (a connection, a
    // room, the last scores of the final table): its answers come in real time.
    bool waiting =
        options.unpaced && (AnyoneWaitsForTheService(device, bots) || (matchLimit && matchLimit->settling()));
    if (!realTime && (!options.unpaced || waiting) && options.screenshot.empty()) pacer.WaitForNextFrame();
  }
  Log::Info("brawlfield stopping after " + std::to_string(device.time().frameCount) + " frames");
  if (options.headless && !matchLimit) PrintFinalTable();
  ReportBots(bots);
  if (!options.screenshot.empty()) {
    if (!SaveScreenshot(device, options.screenshot)) {
      Log::Error("could not write the screenshot " + options.screenshot);
      return 1;
    }
    Log::Info("screenshot written to " + options.screenshot);
  }
  if (matchLimit && !matchLimit->reached()) {
    Log::Error("stopped before " + std::to_string(*options.matches) + " matches were played");
    return 1;
  }
  return 0;
}

}  // namespace bf::app
