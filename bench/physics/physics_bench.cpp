// Cost of the physics layer in a map-sized world: 2,000 static boxes, 30 character capsules
// moving every frame, 40 rigid bodies and 300 ray or line casts per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bf {
namespace {

constexpr int kBoxes = 2000, kCapsules = 30, kBodies = 40, kCasts = 300;

// One populated world that the benchmarks below share. The constructor places everything and runs
// it in; after that the three parts of a frame can be timed apart or together through Frame.
class MapWorld {
 public:
  MapWorld() : scope_(device_), world_(PhysicsWorld::Current()) {
    GameObject* ground = GameObject::Create("ground");
    // The slab is 1 thick and centred at -0.5, which puts its top at y 0, where the props stand.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3(300, 1, 300));
    RandomSource& rnd = device_.random();
    for (int i = 0; i < kBoxes; ++i) {
      GameObject* box = GameObject::Create("prop");
      Vector3 size(rnd.Range(0.5f, 4.0f), rnd.Range(0.5f, 6.0f), rnd.Range(0.5f, 4.0f));
      box->transform()->SetPosition({rnd.Range(-140.0f, 140.0f), size.y * 0.5f, rnd.Range(-140.0f, 140.0f)});
      box->transform()->SetRotation(Quaternion::Euler(0, rnd.Range(0.0f, 360.0f), 0));
      box->AddComponent<BoxCollider>(size);
    }
    for (int i = 0; i < kCapsules; ++i) {
      GameObject* go = GameObject::Create("player");
      // The capsules start in columns 4 apart, from x -60 to x 56, at random depths.
      go->transform()->SetPosition({-60.0f + i * 4.0f, 0.1f, rnd.Range(-60.0f, 60.0f)});
      auto* cc = go->AddComponent<CharacterController>();
      cc->SetCenter({0, 1, 0});
      capsules_.push_back(cc);
    }
    for (int i = 0; i < kBodies; ++i) {
      GameObject* go = GameObject::Create("crate");
      go->transform()->SetPosition(
          {rnd.Range(-50.0f, 50.0f), rnd.Range(2.0f, 10.0f), rnd.Range(-50.0f, 50.0f)});
      // Odd bodies are spheres and even ones boxes, 20 of each, so both shapes take part in the
      // contacts.
      if (i % 2)
        go->AddComponent<SphereCollider>(0.4f);
      else
        go->AddComponent<BoxCollider>(Vector3(0.8f, 0.8f, 0.8f));
      auto* rb = go->AddComponent<Rigidbody>();
      rb->SetVelocity({rnd.Range(-3.0f, 3.0f), 0, rnd.Range(-3.0f, 3.0f)});
    }
    // The casts are drawn once here, so the timed loop spends nothing on random numbers and
    // repeats the same 300 queries.
    for (int i = 0; i < kCasts; ++i) {
      Vector3 from(rnd.Range(-100.0f, 100.0f), rnd.Range(0.5f, 3.0f), rnd.Range(-100.0f, 100.0f));
      Vector3 dir =
          Vector3(rnd.Range(-1.0f, 1.0f), rnd.Range(-0.3f, 0.1f), rnd.Range(-1.0f, 1.0f)).normalized();
      casts_.push_back({from, dir});
    }
    // Fifty steps of 0.02 s make one simulated second.
    for (int i = 0; i < 50; ++i) Frame();  // bodies settle, pairs exist
  }

  void MoveCapsules() {
    ++frame_;
    for (int i = 0; i < kCapsules; ++i) {
      // The heading turns 0.01 radians a frame, so an unobstructed capsule walks a circle in about
      // 628 frames. At 5 units a second that is 0.083 a frame and a radius of about 8.3. The
      // offset of 37 frames per capsule keeps them from all heading the same way, and the downward
      // part presses them to the ground.
      float a = (frame_ + i * 37) * 0.01f;
      capsules_[i]->Move(Vector3(std::cos(a) * 5.0f, -1.0f, std::sin(a) * 5.0f) * (1.0f / 60.0f));
    }
  }
  void Step() { world_.FixedStep(0.02f); }
  int Casts() {
    int hits = 0;
    RaycastHit hit;
    for (int i = 0; i < kCasts; ++i) {
      auto [from, dir] = casts_[i];
      // Odd entries are rays up to 120 long and even ones are segments of 30 that ignore triggers,
      // 150 of each. The direction is normalized, so both figures are true distances.
      if (i % 2)
        hits += Physics::Raycast(from, dir, hit, 120.0f);
      else
        hits += Physics::Linecast(from, from + dir * 30.0f, hit, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore);
    }
    return hits;
  }
  void Frame() {
    MoveCapsules();
    Step();
    benchmark::DoNotOptimize(Casts());
  }

 private:
  // The order of these members matters: the device must exist before its scope is entered, and the
  // scope must be in force when the constructor asks for the current physics world.
  Device device_;
  Device::Scope scope_;
  PhysicsWorld& world_;
  std::vector<CharacterController*> capsules_;
  std::vector<std::pair<Vector3, Vector3>> casts_;
  long long frame_ = 0;
};

// Built on first use, before the caller's timed loop, and never deleted, so its device scope stays
// entered until the process ends. Every benchmark goes on from the state the previous one left, so
// running only some of them changes the starting positions.
MapWorld& World() {
  static auto* w = new MapWorld();
  return *w;
}

// The capsules stand still here; only the bodies can move between steps.
void BM_FixedStep(benchmark::State& state) {
  MapWorld& w = World();
  for (auto _ : state) w.Step();
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

void BM_CapsuleMoves30(benchmark::State& state) {
  MapWorld& w = World();
  for (auto _ : state) w.MoveCapsules();
  // Each iteration makes 30 moves: 1,000 iterations in 0.06 s give 2e-6 s, or 2 us a move.
  state.counters["us_per_move"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCapsules,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CapsuleMoves30)->Unit(benchmark::kMicrosecond);

void BM_Casts300(benchmark::State& state) {
  MapWorld& w = World();
  for (auto _ : state) benchmark::DoNotOptimize(w.Casts());
  // An average over the long rays and the short segments together, not the cost of either kind.
  state.counters["us_per_cast"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kCasts,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Casts300)->Unit(benchmark::kMicrosecond);

// The whole physics share of a frame: capsules move, one fixed step, the casts.
void BM_WholeFrame(benchmark::State& state) {
  MapWorld& w = World();
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf
BENCHMARK_MAIN();
