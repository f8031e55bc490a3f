// Scenes by name. A scene is built by a function registered under its name; loading replaces
// the current scene at the end of the frame, keeping the objects marked to survive.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/event.h"

namespace bf {

class World;

using SceneBuilder = std::function<void()>;

class SceneManager {
 public:
  explicit SceneManager(World* world) : world_(world) {}

  // Process-wide registry of scene builders (scenes hold no state until built).
  static void Register(const std::string& name, SceneBuilder builder);
  static bool Exists(const std::string& name);

  // Static accessors over the current device.
  static void LoadScene(const std::string& name);
  static std::string ActiveSceneName();

  // Schedules the load for the end of this frame; false (with a log line) for unknown scenes.
  bool Load(const std::string& name);
  // Builds the scene at once, replacing the current one (tests and start-up).
  bool LoadNow(const std::string& name);
  const std::string& activeScene() const { return active_; }
  bool loadPending() const { return !pending_.empty(); }
  // Called by the device at the end of the frame.
  void ProcessPendingLoad();

  Event<const std::string&> sceneLoaded;

 private:
  static std::map<std::string, SceneBuilder>& Registry();
  World* world_;
  std::string active_;
  std::string pending_;
};

}  // namespace bf
