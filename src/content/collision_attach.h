// Colliders for content: trigger boxes of map volumes and the merged static mesh of a map.
#pragma once

#include "content/shape_mesh.h"
#include "platform/core/game_object.h"

namespace bf::content {

void AttachTriggerBox(GameObject& go, Vector3 size);
void AttachStaticMesh(GameObject& go, TriangleMesh mesh);

}  // namespace bf::content
