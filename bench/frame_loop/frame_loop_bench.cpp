// Cost of the main loop: per active component per frame, and per resumed sequence.
#include <benchmark/benchmark.h>

#include "platform/core/device.h"

namespace bf {
namespace {

// The update is one increment, so the time measured is nearly all the loop's own cost of reaching
// a component.
class Busy : public Component {
 public:
  void Update() override { ++counter; }
  int counter = 0;
};

class Waiter : public Component {
 public:
  Sequence EveryFrame() {
    // The sequence never finishes: each pass suspends at the wait, so every resume costs one
    // increment and one new suspension.
    while (true) {
      ++resumes;
      co_await WaitFrame{};
    }
  }
  int resumes = 0;
};

void BM_FramePerComponent(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Device device;
  Device::Scope scope(device);
  for (int i = 0; i < count; ++i) GameObject::Create("busy")->AddComponent<Busy>();
  // One frame runs untimed, so first-frame work on the new components stays out of the figure.
  device.Tick();
  for (auto _ : state) device.Tick();
  state.SetItemsProcessed(state.iterations() * count);
  // An inverted rate is time divided by count, in seconds: 100 frames of 10,000 components in 0.05
  // s give 5e-8, which is 50 ns each.
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerComponent)->Arg(10000);

void BM_FramePerSequence(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Device device;
  Device::Scope scope(device);
  for (int i = 0; i < count; ++i) {
    auto* w = GameObject::Create("waiter")->AddComponent<Waiter>();
    w->StartSequence(w->EveryFrame());
  }
  device.Tick();
  for (auto _ : state) device.Tick();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_sequence"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerSequence)->Arg(10000);

// The baseline: a frame with no objects created here, to set against the two loaded frames above.
void BM_EmptyFrame(benchmark::State& state) {
  Device device;
  Device::Scope scope(device);
  for (auto _ : state) device.Tick();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
}  // namespace bf

BENCHMARK_MAIN();
