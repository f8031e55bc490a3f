/*
 * Builds, runs and tears down one game instance. Tick advances the clock, then runs input, fixed
 * steps, frame hooks, scheduled calls, late hooks and rendering, and leaves end-of-frame work and
 * scene loads for last. All three phases run inside a Scope, so code they call can use
 * Device::Current().
 */
#include "platform/core/device.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/log.h"

namespace bf {

namespace {
// One pointer per thread: a thread that has opened no Scope has no current device.
thread_local Device* currentDevice = nullptr;

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Device::Device(DeviceOptions options) : options_(std::move(options)), random_(options_.seed) {
  Scope scope(*this);
  scheduler_ = std::make_unique<Scheduler>();
  world_ = std::make_unique<World>(this);
  scenes_ = std::make_unique<SceneManager>(world_.get());
}

Device::~Device() {
  Scope scope(*this);
  // Objects go first: their destroy hooks may still reach systems and per-device state.
  world_->DestroyAll();
  scheduler_.reset();
  // Newest first, so a system can still use those added before it while it shuts down.
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->reset();
  systems_.clear();
  systemsByType_.clear();
  systemsOrdered_.clear();
  // This drops only one of two owners. The objects die in the loop below, newest first, which
  // clearing the map alone would not ensure.
  statics_.clear();
  while (!staticsOrder_.empty()) staticsOrder_.pop_back();
  world_.reset();
}

Device& Device::Current() {
  assert(currentDevice && "no current device");
  return *currentDevice;
}

Device* Device::CurrentOrNull() { return currentDevice; }

Device::Scope::Scope(Device& d) : previous_(currentDevice) { currentDevice = &d; }
Device::Scope::~Scope() { currentDevice = previous_; }

void Device::AddSystem(std::type_index type, std::unique_ptr<DeviceSystem> sys) {
  DeviceSystem* raw = sys.get();
  systems_.push_back(std::move(sys));
  systemsByType_[type] = raw;
  systemsOrdered_.push_back(raw);
  // The stable sort keeps systems of equal priority in the order they were added.
  std::stable_sort(systemsOrdered_.begin(), systemsOrdered_.end(),
                   [](DeviceSystem* a, DeviceSystem* b) { return a->Priority() < b->Priority(); });
}

void Device::Tick(float frameTime) {
  Scope scope(*this);
  ++time_.frameCount;
  // Set once, by the first Tick of any device in the process, so all devices share this zero
  // point.
  static const double processStart = MonotonicSeconds();
  time_.realtimeSinceStartup = MonotonicSeconds() - processStart;
  // The upper limit stops one long stall from causing a burst of fixed steps.
  float dt = std::clamp(frameTime, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.time += time_.deltaTime;

  ForSystems([](DeviceSystem& s) { s.BeginFrame(); });
  ForSystems([](DeviceSystem& s) { s.ReadInput(); });

  world_->RunPendingStarts();
  // The remainder carries over: 0.05 s with a 0.02 s step runs two steps and keeps 0.01 for the
  // next frame.
  fixedAccumulator_ += time_.deltaTime;
  while (time_.fixedDeltaTime > 0.0f && fixedAccumulator_ >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.inFixedStep = true;
    world_->FixedUpdate();
    ForSystems([this](DeviceSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
    scheduler_->ResumeFixedStep();
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = false;
  }

  // Run again because fixed steps may have created components, which need Start before their first
  // Update.
  world_->RunPendingStarts();
  world_->Update();
  scheduler_->FireDueCalls();
  scheduler_->ResumeFrame();
  world_->LateUpdate();

  ForSystems([](DeviceSystem& s) { s.Render(); });
  ForSystems([](DeviceSystem& s) { s.EndFrame(); });

  world_->EndOfFrame();
  scenes_->ProcessPendingLoad();
  frameEnded.Invoke();
}

void Device::RunFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Tick();
}

void Device::RunSeconds(float seconds) {
  // Rounds up to whole frames: 0.11 s at 1/60 is 6.6, so 7. The small subtraction stops a rounding
  // error just above 6 from adding a frame.
  int frames = static_cast<int>(std::ceil(seconds / options_.fixedFrameTime - 1e-4f));
  RunFrames(frames);
}

}  // namespace bf
