/*
 * Keeps scene builders by name and swaps scenes either at once or through a pending name that is
 * picked up later.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace bf {

std::map<std::string, SceneBuilder>& SceneManager::Registry() {
  // A function-local static exists from first use, so builders can register during static
  // initialization.
  static std::map<std::string, SceneBuilder> registry;
  return registry;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  Registry()[name] = std::move(builder);
}

bool SceneManager::Exists(const std::string& name) { return Registry().count(name) > 0; }

void SceneManager::LoadScene(const std::string& name) { Device::Current().scenes().Load(name); }

std::string SceneManager::ActiveSceneName() { return Device::Current().scenes().activeScene(); }

bool SceneManager::Load(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("scene not found: " + name);
    return false;
  }
  // A later request in the same frame replaces an earlier one.
  pending_ = name;
  return true;
}

bool SceneManager::LoadNow(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("scene not found: " + name);
    return false;
  }
  world_->DestroySceneObjects();
  active_ = name;
  world_->BeginBuild();
  Registry()[name]();
  world_->EndBuild();
  Log::Info("scene loaded: " + name);
  // Listeners run last, when activeScene() already gives the new name and building has ended.
  sceneLoaded.Invoke(name);
  return true;
}

void SceneManager::ProcessPendingLoad() {
  if (pending_.empty()) return;
  // Emptied before loading, so a load requested by the builder or a listener stays pending for the
  // next call.
  std::string name = std::move(pending_);
  pending_.clear();
  LoadNow(name);
}

}  // namespace bf
