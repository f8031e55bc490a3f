// What computer players cost: building a map's navigation mesh on a bot device (gathering the
// map's solids and the Recast build), and one frame of a room where a person's device plays
// with N bot devices over the in-memory service (the bots' whole devices, per bot).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ai/bot_fleet.h"
#include "ai/bot_nav_map.h"
#include "character/character_motor.h"
#include "data/game_types.h"
#include "match/game_controller.h"
#include "match/game_scenes.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "sim/sim_harness.h"

namespace bf {
namespace {

void RegisterScenes() {
  Log::SetLevel("warn");
  RegisterBootAndMenuScenes();
  RegisterMatchScenes();
  RegisterMapSceneFallbacks();
}

void BM_NavMeshForMap(benchmark::State& state) {
  RegisterScenes();
  auto map = EnumFromInt<MapID>(state.range(0));
  std::string name = EnumName(*map);
  Device device(DeviceOptions{.name = name});
  Device::Scope scope(device);
  device.scenes().LoadNow(name);
  device.Tick();
  for (auto _ : state) benchmark::DoNotOptimize(BotNavMap::BuildFromWorld(name));
  state.SetLabel(name);
  state.counters["polygons"] = NavMesh::polygonCount();
  state.counters["triangles"] = BotNavMap::GatherStaticSolids(device.world()).triangleCount();
}
BENCHMARK(BM_NavMeshForMap)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(2);

// A person's device hosting a free-for-all on Yard with `bots` bot devices in the room.
struct BotRoom {
  sim::SimHarness sim;
  BotFleet fleet;
  Device* host = nullptr;

  explicit BotRoom(int bots) {
    RegisterScenes();
    host = &sim.AddDevice("host");
    sim.On(*host, [] { GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>(); });
    sim.Connect(*host, "host");
    sim.RunUntil([&] { return sim.ClientOf(*host).inLobby(); });
    RoomOptions o;
    o.maxPlayers = 16;
    o.customRoomProperties = {
        {"mode", NetValue(GameMode::PvP)}, {"map", NetValue(MapID::Yard)}, {"pass", NetValue("")}};
    sim.CreateRoom(*host, "bench", o);
    BotFleetOptions f;
    f.count = bots;
    f.copyPlayerSettings = false;
    f.customize = [this](BotDeviceOptions& b) {
      b.settings.connect.appId = "brawlfield-test";
      b.settings.connect.transportFactory = [this] { return sim.net.Connect(sim::SERVER_ADDRESS); };
      b.clock = [this] { return sim.net.now(); };
    };
    fleet.Start(*host, f);
    sim.onStep.push_back([this] { fleet.Tick(sim::FRAME); });
    sim.Run(15 * 60);  // everybody in and fighting
    fleet.ResetStats();
  }
  ~BotRoom() { fleet.Stop(); }
};

void BM_BotRoomFrame(benchmark::State& state) {
  BotRoom room(static_cast<int>(state.range(0)));
  for (auto _ : state) room.sim.Step();
  state.counters["botCpuMsPerBotFrame"] = room.fleet.stats().CpuPerBotFrame() * 1000.0;
  int playing = 0;
  for (int i = 0; i < room.fleet.size(); ++i) playing += room.fleet.bot(i).character() ? 1 : 0;
  state.counters["botsPlaying"] = playing;
}
BENCHMARK(BM_BotRoomFrame)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
