// The camera and lights content scenes are seen with when no game camera exists yet (the
// map and item viewers, the menu backdrop).
#pragma once

#include "content/map_document.h"
#include "platform/core/game_object.h"

namespace bf::content {

inline constexpr const char* VIEW_CAMERA_NAME = "Main Camera";

GameObject* FindOrCreateViewCamera();
void PlaceViewCamera(Vector3 position, Vector3 lookAt, float fieldOfView);
// Sky colour, sun and ambient light of the scene.
void ApplyLook(const MapLook& look);

}  // namespace bf::content
