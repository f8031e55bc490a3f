// The map scenes: one per MapID, named after it. Each is the map built from its document with
// the point registry on its root and the match controller on its own object (a scene view).
#pragma once

#include <string>

namespace bf {

// Registers every map's scene and the character templates (once per process). Map scenes
// registered before under the same name are replaced.
void RegisterMatchScenes();
// Builds the match scene of `mapID` into the current world (what the registered scene does).
void BuildMatchScene(const std::string& mapID);

}  // namespace bf
