// Where described shapes meet the renderer: the drawing component for one primitive part or
// for a merged mesh. Kept in one place so models and maps draw the same way.
#pragma once

#include "content/map_document.h"
#include "content/shape_mesh.h"
#include "platform/core/game_object.h"

namespace bf::content {

void AttachShapeRenderer(GameObject& go, ShapeKind kind, Color color);
void AttachMeshRenderer(GameObject& go, TriangleMesh mesh, Color color);

}  // namespace bf::content
