// One running game: its world of objects, scenes, clock, random source, scheduler, engine
// systems and every process-wide piece of game state (singletons, static events, settings).
// Static accessors resolve through Device::Current(), which the main loop sets while it ticks
// a device, so several devices can live in one process without seeing each other.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/device_system.h"
#include "platform/core/random.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace bf {

struct DeviceOptions {
  std::string name;                     // shown in log lines; empty for a lone device
  uint64_t seed = 1;                    // random source seed
  float fixedFrameTime = 1.0f / 60.0f;  // frame time for Tick() without an argument
  std::string profile = "default";      // preference store folder
  bool headless = true;
};

class Device {
 public:
  explicit Device(DeviceOptions options = {});
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  static Device& Current();
  static Device* CurrentOrNull();

  // Makes a device current for a scope (the previous one comes back at its end).
  class Scope {
   public:
    explicit Scope(Device& d);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Device* previous_;
  };

  const std::string& name() const { return options_.name; }
  const DeviceOptions& options() const { return options_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  Scheduler& scheduler() { return *scheduler_; }
  TimeState& time() { return time_; }
  RandomSource& random() { return random_; }

  // Per-device state of type T, created on first use and destroyed with the device (in
  // reverse order of creation).
  template <class T>
  T& Get() {
    auto key = std::type_index(typeid(T));
    auto it = statics_.find(key);
    if (it != statics_.end()) return *static_cast<T*>(it->second.get());
    auto holder = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    T* raw = static_cast<T*>(holder.get());
    statics_.emplace(key, holder);
    staticsOrder_.push_back(holder);
    return *raw;
  }
  template <class T>
  bool Has() const {
    return statics_.count(std::type_index(typeid(T))) > 0;
  }

  // Engine systems (physics, network, rendering ...), one per type.
  template <class T>
  T* GetSystem() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T, class... Args>
  T& GetOrAddSystem(Args&&... args) {
    if (T* s = GetSystem<T>()) return *s;
    auto sys = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = sys.get();
    AddSystem(std::type_index(typeid(T)), std::move(sys));
    return *raw;
  }

  // One frame of the main loop with the given frame time (seconds).
  void Tick(float frameTime);
  // One frame with the fixed frame time of the options.
  void Tick() { Tick(options_.fixedFrameTime); }
  void RunFrames(int frames);
  void RunSeconds(float seconds);

  // Asks the main loop that drives this device to stop.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Runs after every frame (tests and tools hook in here).
  Event<> frameEnded;

 private:
  void AddSystem(std::type_index type, std::unique_ptr<DeviceSystem> sys);
  template <class Fn>
  void ForSystems(Fn fn) {
    auto copy = systemsOrdered_;  // a system may add another
    for (DeviceSystem* s : copy) fn(*s);
  }

  DeviceOptions options_;
  TimeState time_;
  RandomSource random_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<DeviceSystem>> systems_;
  std::vector<DeviceSystem*> systemsOrdered_;
  std::unordered_map<std::type_index, DeviceSystem*> systemsByType_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
  std::vector<std::shared_ptr<void>> staticsOrder_;
  float fixedAccumulator_ = 0.0f;
  bool quitRequested_ = false;
};

}  // namespace bf
