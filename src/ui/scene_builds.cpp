/*
 * Hooks a build function to a scene's loading, once per flag, and runs it at once if that scene is
 * already active.
 */
#include "ui/scene_builds.h"

#include <utility>

#include "platform/core/device.h"
#include "platform/core/scene_manager.h"

namespace bf {

void BuildEachTimeSceneLoads(bool& hooked, const std::string& scene, std::function<void()> build) {
  if (hooked) return;
  hooked = true;
  Device& device = Device::Current();
  device.scenes().sceneLoaded.Subscribe([&device, scene, build](const std::string& name) {
    if (name != scene) return;
    // Makes the hooked device current while build runs, so lookups through Device::Current() reach
    // it.
    Device::Scope scope(device);
    build();
  });
  if (device.scenes().activeScene() == scene) build();
}

}  // namespace bf
