// Where the device's class shows in the game's scenes: the boot scene fixes the frame rate,
// a map's placed objects stop casting shadows on a weak device, and the menu stage keeps its
// balloons and plants only on a device that is not weak.
#pragma once

#include "platform/core/game_object.h"

namespace bf {

void AddFrameRateFixer(GameObject& bootObject);
void OptimizeMapForDevice(GameObject& mapRoot);
// Once per process: the menu stage's dressing goes on a weak device.
void RegisterMenuDressingForDevice();

}  // namespace bf
