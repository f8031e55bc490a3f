// Cost on one device of nine other players' characters: their state streams arrive over the
// in-memory service (20 samples a second each) and every frame each clone is placed between
// the samples around the display time. The owners walk in circles on another device.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "character/character_motor.h"
#include "character/character_replication.h"
#include "character/character_template.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/physics/physics_world.h"
#include "sim/sim_harness.h"

namespace bf {
namespace {

constexpr int CLONES = 9;
constexpr const char* SKIN = "bench_rooster";

struct Room {
  sim::SimHarness sim;
  Device* owner = nullptr;
  Device* viewer = nullptr;
  std::vector<CharacterMotor*> walkers;  // on the owner's device
  std::vector<CharacterReplication*> clones;
  double t = 0;

  Room() {
    CharacterTemplates::Register({CharacterSkin{SKIN}}, CharacterTemplateValues{});
    owner = &sim.AddDevice("owner");
    viewer = &sim.AddDevice("viewer");
    for (Device* d : {owner, viewer}) sim.On(*d, [] { PhysicsWorld::Current(); });
    sim.Connect(*owner, "owner");
    sim.Connect(*viewer, "viewer");
    sim.RunUntil([&] { return sim.ClientOf(*owner).inLobby() && sim.ClientOf(*viewer).inLobby(); });
    sim.CreateRoom(*owner, "bench");
    sim.JoinRoom(*viewer, "bench");
    sim.On(*owner, [&] {
      for (int i = 0; i < CLONES; ++i) {
        GameObject* go = Network::Instantiate(SKIN, {i * 3.0f, 0, 0}, Quaternion::identity());
        auto* m = go->GetComponent<CharacterMotor>();
        m->isPaused = true;  // walked by the benchmark
        walkers.push_back(m);
      }
    });
    sim.RunUntil([&] {
      return sim.On(*viewer,
                    [] { return Device::Current().world().FindObjectsOfType<CharacterReplication>(); })
                 .size() == CLONES;
    });
    clones =
        sim.On(*viewer, [] { return Device::Current().world().FindObjectsOfType<CharacterReplication>(); });
    for (int i = 0; i < 60; ++i) Frame();
  }

  // Everything of one frame but the viewer's tick.
  void Advance() {
    t += sim::FRAME;
    for (size_t i = 0; i < walkers.size(); ++i) {
      float a = static_cast<float>(t) + static_cast<float>(i);
      walkers[i]->transform()->SetPositionAndRotation({i * 3.0f + 4 * std::cos(a), 0, 4 * std::sin(a)},
                                                      Quaternion::Euler(0, a * Mathf::Rad2Deg, 0));
    }
    sim.net.Advance(sim::FRAME);
    sim.server->Tick();
    owner->Tick();
  }
  void Frame() {
    Advance();
    viewer->Tick();
  }
};

Room& TheRoom() {
  static Room room;
  return room;
}

// A whole frame of the viewing device: stream reads, the clones' placement, physics, the rest.
void BM_ViewerFrameWithNineClones(benchmark::State& state) {
  Room& room = TheRoom();
  for (auto _ : state) {
    room.Advance();
    auto start = std::chrono::steady_clock::now();
    room.viewer->Tick();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  size_t buffered = 0;
  for (auto* c : room.clones) buffered += c->BufferedPositions.size();
  state.counters["clones"] = static_cast<double>(room.clones.size());
  state.counters["samples_per_clone"] =
      static_cast<double>(buffered) / std::max<size_t>(1, room.clones.size());
}
BENCHMARK(BM_ViewerFrameWithNineClones)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The placement alone: nine clones interpolated once.
void BM_InterpolateNineClones(benchmark::State& state) {
  Room& room = TheRoom();
  Device::Scope scope(*room.viewer);
  for (auto _ : state)
    for (CharacterReplication* c : room.clones) c->UpdateClonePosition();
}
BENCHMARK(BM_InterpolateNineClones)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
