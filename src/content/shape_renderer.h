// Where described shapes meet the renderer: the drawing component for one primitive part or
// for a merged mesh. Kept in one place so models and maps draw the same way.
#pragma once

#include "content/map_document.h"
#include "content/shape_mesh.h"
#include "platform/core/game_object.h"

namespace bf::content {

// `glow` draws the plain colour regardless of light (neon, lamps, crystals).
void AttachShapeRenderer(GameObject& go, ShapeKind kind, Color color, bool glow = false);
void AttachMeshRenderer(GameObject& go, TriangleMesh mesh, Color color, bool glow = false);

}  // namespace bf::content
