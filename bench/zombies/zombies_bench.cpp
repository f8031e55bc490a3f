// The worst frame of zombie survival: ten players on Selo (a person's device, the room's
// master, and nine computer players' devices) against the full 21 zombies hunting them on
// the navigation mesh, with a hundred gun bullets pooled and the players shooting. Measured
// per frame on the master (which runs the zombies' minds and the waves) and on the other
// devices (which only follow them).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ai/bot_fleet.h"
#include "ai/zombie_templates.h"
#include "character/character_motor.h"
#include "data/game_types.h"
#include "data/match_state.h"
#include "match/game_controller.h"
#include "match/game_scenes.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "match/zombie_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/pool/object_pool.h"
#include "sim/sim_harness.h"

namespace bf {
namespace {

constexpr int PLAYERS = 10;
constexpr int FULL_HORDE = ZombieManager::MAX_ZOMBIES + 1;
constexpr int PROJECTILES = 100;

struct SurvivalRoom {
  sim::SimHarness sim;
  BotFleet fleet;
  Device* host = nullptr;
  double fleetSeconds = 0;  // time spent in the computer players' devices this step

  SurvivalRoom() {
    Log::SetLevel("warn");
    RegisterBootAndMenuScenes();
    RegisterMatchScenes();
    RegisterMapSceneFallbacks();
    ZombieTemplates::RegisterAll();
    host = &sim.AddDevice("host");
    sim.On(*host, [] {
      GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
      MatchState::Current().gameType = GameMode::ZombieSurvival;  // what the mode menu sets
    });
    sim.Connect(*host, "host");
    sim.RunUntil([&] { return sim.ClientOf(*host).inLobby(); });
    RoomOptions o;
    o.maxPlayers = 16;
    o.customRoomProperties = {
        {"mode", NetValue(GameMode::ZombieSurvival)}, {"map", NetValue(MapID::Selo)}, {"pass", NetValue("")}};
    sim.CreateRoom(*host, "bench", o);
    BotFleetOptions f;
    f.count = PLAYERS - 1;
    f.copyPlayerSettings = false;
    f.customize = [this](BotDeviceOptions& b) {
      b.settings.connect.appId = "brawlfield-test";
      b.settings.connect.transportFactory = [this] { return sim.net.Connect(sim::SERVER_ADDRESS); };
      b.clock = [this] { return sim.net.now(); };
    };
    fleet.Start(*host, f);
    sim.onStep.push_back([this] {
      auto start = std::chrono::steady_clock::now();
      fleet.Tick(sim::FRAME);
      fleetSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    sim.Run(15 * 60);  // everybody in and playing
    sim.On(*host, [] { ObjectPool::CreatePool("GunBullet", PROJECTILES); });
    FillHorde();
    sim.Run(5 * 60);  // the horde on its way, the players shooting
    fleet.ResetStats();
  }
  ~SurvivalRoom() { fleet.Stop(); }

  // Spawn turns on the master until the horde is full (the cap holds it there).
  void FillHorde() {
    sim.On(*host, [] {
      ZombieManager* zm = ZombieManager::instance();
      for (int i = 0; zm && i < FULL_HORDE * 2 && ZombieManager::Statics().liveZombies < FULL_HORDE; ++i)
        zm->CreateZombie();
    });
  }
  int Zombies() {
    return sim.On(*host, [] { return ZombieManager::Statics().liveZombies; });
  }
  int Players() {
    return sim.On(*host, [] {
      GameController* gc = GameController::instance();
      return gc ? static_cast<int>(gc->UniquePlayers().size()) : 0;
    });
  }
};

// The master's frame: the whole step less the computer players' devices (the in-memory
// service's own tick stays in, a small share).
void BM_SurvivalMasterFrame(benchmark::State& state) {
  SurvivalRoom room;
  long long zombies = 0;
  for (auto _ : state) {
    room.FillHorde();  // the fallen are replaced, as the waves would
    auto start = std::chrono::steady_clock::now();
    room.sim.Step();
    double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(all - room.fleetSeconds);
    zombies += room.Zombies();
  }
  state.counters["zombies"] = double(zombies) / double(state.iterations());
  state.counters["players"] = room.Players();
  state.counters["otherDeviceMsPerFrame"] = room.fleet.stats().CpuPerBotFrame() * 1000.0;
  state.counters["bullets"] = room.sim.On(*room.host, [] {
    return ObjectPool::CountSpawned("GunBullet") + ObjectPool::CountWaiting("GunBullet");
  });
}
BENCHMARK(BM_SurvivalMasterFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
