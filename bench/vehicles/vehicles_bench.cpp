// Per-frame cost of cars on a device with ten characters: on the device that drives six cars
// (wheel physics, the speed limit, the state stream) and on a device that shows them (the
// stream read, interpolation and the cosmetic wheels). Without cars for the ratio. Run from
// the repository root (the catalog is read from assets/).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "sim/sim_harness.h"
#include "vehicles/car_controller.h"
#include "vehicles/vehicle_templates.h"

namespace bf {
namespace {

constexpr int CHARACTERS = 10;
constexpr const char* SKIN = "bench_rooster";

struct Room {
  sim::SimHarness sim;
  Device* owner = nullptr;
  Device* viewer = nullptr;
  std::vector<CharacterMotor*> walkers;
  std::vector<CarController*> cars;
  double t = 0;

  explicit Room(int carCount) {
    CharacterTemplates::Register({CharacterSkin{SKIN}}, CharacterTemplateValues{});
    RegisterVehicleTemplates();
    owner = &sim.AddDevice("owner");
    viewer = &sim.AddDevice("viewer");
    for (Device* d : {owner, viewer})
      sim.On(*d, [] {
        GameObject::Create("Ground")->AddComponent<BoxCollider>(Vector3{400, 1, 400}, Vector3{0, -0.5f, 0});
      });
    sim.Connect(*owner, "owner");
    sim.Connect(*viewer, "viewer");
    sim.RunUntil([&] { return sim.ClientOf(*owner).inLobby() && sim.ClientOf(*viewer).inLobby(); });
    sim.CreateRoom(*owner, "bench");
    sim.JoinRoom(*viewer, "bench");
    sim.On(*owner, [&] {
      for (int i = 0; i < CHARACTERS; ++i) {
        GameObject* go = Network::Instantiate(SKIN, {i * 3.0f, 0, -20}, Quaternion::identity());
        auto* m = go->GetComponent<CharacterMotor>();
        m->isPaused = true;  // walked by the benchmark
        walkers.push_back(m);
      }
      for (int i = 0; i < carCount; ++i) {
        GameObject* go = Network::Instantiate("CarJeep", {i * 25.0f - 60, 0.5f, 30}, Quaternion::identity());
        cars.push_back(go->GetComponent<CarController>());
      }
    });
    sim.Run(10);
    // Six of the characters get in; their cars go round in circles: throttle and a steady turn.
    sim.On(*owner, [&] {
      for (size_t i = 0; i < cars.size(); ++i) walkers[i]->OnEnterCar(cars[i]->ViewId());
    });
    sim.Run(10);
    sim.On(*owner, [&] {
      for (CarController* car : cars) {
        car->accel = 0.7f;
        car->steer = 0.6f;
      }
    });
    for (int i = 0; i < 120; ++i) Frame();
  }

  void Advance() {
    t += sim::FRAME;
    for (size_t i = 0; i < walkers.size(); ++i) {
      if (walkers[i]->isInCar) continue;  // a driver rides in its seat
      float a = static_cast<float>(t) + static_cast<float>(i);
      walkers[i]->transform()->SetPositionAndRotation({i * 3.0f + 4 * std::cos(a), 0, -20 + 4 * std::sin(a)},
                                                      Quaternion::Euler(0, a * Mathf::Rad2Deg, 0));
    }
    sim.net.Advance(sim::FRAME);
    sim.server->Tick();
  }
  void Frame() {
    Advance();
    owner->Tick();
    viewer->Tick();
  }
};

Room& RoomWith(int cars) {
  static std::map<int, std::unique_ptr<Room>> rooms;
  auto& r = rooms[cars];
  if (!r) r = std::make_unique<Room>(cars);
  return *r;
}

template <bool OWNER>
void DeviceFrame(benchmark::State& state) {
  Room& room = RoomWith(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    room.Advance();
    Device* timed = OWNER ? room.owner : room.viewer;
    Device* other = OWNER ? room.viewer : room.owner;
    if (!OWNER) other->Tick();
    auto start = std::chrono::steady_clock::now();
    timed->Tick();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (OWNER) other->Tick();
  }
  float speed = 0;
  for (CarController* c : room.cars) speed += c->CurrentSpeed();
  int driven = 0;
  for (CarController* c : room.cars) driven += c->isBusyByPlayer ? 1 : 0;
  state.counters["cars"] = static_cast<double>(room.cars.size());
  state.counters["driven"] = driven;
  state.counters["mean_speed"] = room.cars.empty() ? 0.0 : speed / room.cars.size();
}

// The device that drives the cars (it owns them).
void BM_DrivingDeviceFrame(benchmark::State& state) { DeviceFrame<true>(state); }
BENCHMARK(BM_DrivingDeviceFrame)->Arg(0)->Arg(6)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A device that shows the same cars as copies.
void BM_ViewingDeviceFrame(benchmark::State& state) { DeviceFrame<false>(state); }
BENCHMARK(BM_ViewingDeviceFrame)->Arg(0)->Arg(6)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
