// Navigation cost on a map-sized mesh: building it, path queries across it, and a frame of
// agents walking it.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/device.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"

namespace bf {
namespace {

// Half the side, because coordinates run from -150 to 150 around the origin.
constexpr float kHalf = 150.0f;  // a 300 x 300 map

NavMeshGeometry MapGeometry() {
  // The fixed seed gives every run the same boxes, so timings and polygon counts can be compared;
  // adding or reordering draws changes the map.
  RandomSource random(42);
  NavMeshGeometry g;
  g.AddGround({0, 0, 0}, {kHalf * 2, kHalf * 2});
  for (int i = 0; i < 400; ++i) {
    Vector3 size{random.Range(1.0f, 8.0f), random.Range(0.5f, 6.0f), random.Range(1.0f, 8.0f)};
    // Placing a box at half its height rests it on the ground: one 4 high goes to y 2 and spans 0
    // to 4.
    Vector3 at{random.Range(-kHalf, kHalf), size.y / 2, random.Range(-kHalf, kHalf)};
    g.AddBox(at, size, Quaternion::Euler(0, random.Range(0.0f, 90.0f), 0));
  }
  return g;
}

struct MapDevice {
  Device device;
  // Declared after the device, so the scope is entered once the device exists and left before it
  // is destroyed.
  Device::Scope scope{device};
  MapDevice() { NavMesh::Build(MapGeometry()); }
};

void BM_BuildMapMesh(benchmark::State& state) {
  Device device;
  Device::Scope scope(device);
  // The geometry is made once, outside the loop, so only the mesh build is timed.
  NavMeshGeometry g = MapGeometry();
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Build(g));
  state.counters["polygons"] = NavMesh::polygonCount();
}
BENCHMARK(BM_BuildMapMesh)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PathAcrossMap(benchmark::State& state) {
  MapDevice map;
  RandomSource random(7);
  NavMeshPath path;
  size_t corners = 0, paths = 0;
  for (auto _ : state) {
    Vector3 a{random.Range(-kHalf, kHalf), 0, random.Range(-kHalf, kHalf)};
    Vector3 b{random.Range(-kHalf, kHalf), 0, random.Range(-kHalf, kHalf)};
    // A query that finds no path is still timed, but it is left out of the corner average.
    if (NavMesh::CalculatePath(a, b, path)) corners += path.corners.size(), ++paths;
  }
  state.counters["cornersPerPath"] = paths ? static_cast<double>(corners) / paths : 0;
}
BENCHMARK(BM_PathAcrossMap)->Unit(benchmark::kMicrosecond);

void BM_AgentsFrame(benchmark::State& state) {
  MapDevice map;
  RandomSource random(9);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = GameObject::Create("Bot");
    Vector3 at;
    NavMesh::RandomPoint(at);
    go->transform()->SetPosition(at);
    agents.push_back(go->AddComponent<NavMeshAgent>());
  }
  int frame = 0;
  for (auto _ : state) {
    // Frame 0 hands out the first targets, then frames 120, 240 and so on. All agents get theirs
    // in the same frame, so the path requests come in bursts and the result is an average over
    // busy and quiet frames.
    if (frame++ % 120 == 0)  // bots refresh their target every two seconds
      for (NavMeshAgent* a : agents) {
        Vector3 to;
        NavMesh::RandomPoint(to);
        a->SetDestination(to);
      }
    map.device.Tick();
  }
}
BENCHMARK(BM_AgentsFrame)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
