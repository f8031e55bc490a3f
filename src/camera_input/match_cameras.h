// Puts the match's cameras and controls into a map scene: the first- and third-person camera
// components on the main camera, the camera switcher and the on-screen controls. An app calls
// SetupMatchCameras once per device; every map scene loaded afterwards gets them.
#pragma once

#include "data/game_types.h"

namespace bf {

struct MatchCameraOptions {
  CameraMode startCamera = CameraMode::FPS;  // --camera fps|tps
  bool controls = true;                      // the on-screen controls (and desktop keys)
};

// Builds the cameras (and controls) into the current scene now; nothing when it has them.
void BuildMatchCameras(const MatchCameraOptions& options = {});
// From now on, every map scene (a scene named after a map) the current device loads is given
// the cameras and controls right after it was built.
void SetupMatchCameras(const MatchCameraOptions& options = {});

}  // namespace bf
