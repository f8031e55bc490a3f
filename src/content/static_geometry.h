// A map's static solids as scene objects: one merged triangle mesh collider for everything
// solid and merged drawing batches per colour, under the map's "StaticGeometry" object.
#pragma once

#include <vector>

#include "content/map_document.h"
#include "content/shape_mesh.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bf::content {

// The description the static geometry was built from (kept for tools, tests and redraws).
class MapGeometry : public Component {
 public:
  explicit MapGeometry(std::vector<MapPrimitive> solids) : primitives(std::move(solids)) {}
  std::vector<MapPrimitive> primitives;
};

// One colour's merged triangles.
struct ColorBatch {
  Color color;
  bool glow = false;
  TriangleMesh mesh;
};

// Merges the primitives: the collision mesh holds the solid ones, batches every one by colour
// (but the decorations where the drawing quality leaves them out).
TriangleMesh MergeCollisionMesh(const std::vector<MapPrimitive>& primitives);
bool IsDecoration(const MapPrimitive& p);
std::vector<ColorBatch> MergeDrawBatches(const std::vector<MapPrimitive>& primitives);

GameObject* BuildStaticGeometry(GameObject& mapRoot, const MapDocument& doc);

}  // namespace bf::content
