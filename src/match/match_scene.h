// The map scenes: one per MapID, named after it. Each is the map built from its document with
// the point registry on its root and the match controller on its own object (a scene view).
#pragma once

#include <functional>
#include <string>

namespace bf {

// Whether `sceneName` names a map scene (a MapID value's name).
bool IsMapSceneName(const std::string& sceneName);
// Runs `build` in the current device's map scene if one is up, and in every map scene the
// device loads from now on. Once per `Tag` and device: a later call does nothing.
template <class Tag>
void BuildInEveryMapScene(std::function<void()> build);
void BuildInEveryMapScene(bool& hooked, std::function<void()> build);

// Registers every map's scene and the character templates (once per process). Map scenes
// registered before under the same name are replaced.
void RegisterMatchScenes();
// Builds the match scene of `mapID` into the current world (what the registered scene does).
void BuildMatchScene(const std::string& mapID);

}  // namespace bf

#include "platform/core/device.h"

namespace bf {
template <class Tag>
void BuildInEveryMapScene(std::function<void()> build) {
  struct Hooked {
    bool done = false;
  };
  BuildInEveryMapScene(Device::Current().Get<Hooked>().done, std::move(build));
}
}  // namespace bf
