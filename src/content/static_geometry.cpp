/*
 * Turns a map's list of primitives into one merged collision mesh and a few drawing meshes, one
 * per colour and glow pair. BuildStaticGeometry ties it together: it hangs one object under the
 * map root, stores the primitives on it, attaches the collider and adds a child per drawing batch.
 * Collision and drawing filter the same list separately, so a piece that is not solid can be drawn
 * without blocking anything.
 */
#include "content/static_geometry.h"

#include <algorithm>

#include "content/collision_attach.h"
#include "content/map_scene.h"
#include "content/shape_renderer.h"
#include "platform/render/render_quality.h"

namespace bf::content {

namespace {
// Collision needs fewer facets than drawing.
constexpr int COLLISION_SEGMENTS = 12;
constexpr int DRAW_SEGMENTS = 24;

// Small pieces nobody collides with (railings, planks, flowers) are dressing; a low-quality
// or unseen device leaves them out. Glowing pieces (neon, lamps) stay: they light the map.
constexpr float DECORATION_SIZE = 1.5f;

bool SameColor(const Color& a, const Color& b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f;
}
}  // namespace

// The longest side decides: a 0.2 by 0.2 by 3 rail is too long to be dropped, while a 1.5 cube
// still counts.
bool IsDecoration(const MapPrimitive& p) {
  return !p.solid && !p.glow && std::max({p.size.x, p.size.y, p.size.z}) <= DECORATION_SIZE;
}

TriangleMesh MergeCollisionMesh(const std::vector<MapPrimitive>& primitives) {
  TriangleMesh mesh;
  for (const auto& p : primitives)
    if (p.solid) AppendShape(mesh, p.kind, PrimitiveMatrix(p), COLLISION_SEGMENTS);
  return mesh;
}

std::vector<ColorBatch> MergeDrawBatches(const std::vector<MapPrimitive>& primitives) {
  std::vector<ColorBatch> batches;
  const bool decorations = RenderQuality::Current().settings().decorations;
  for (const auto& p : primitives) {
    if (!decorations && IsDecoration(p)) continue;
    ColorBatch* batch = nullptr;
    for (auto& b : batches)
      if (SameColor(b.color, p.color) && b.glow == p.glow) batch = &b;
    // The pointer is good for this iteration only, since a later emplace_back may move the
    // batches.
    if (!batch) batch = &batches.emplace_back(ColorBatch{p.color, p.glow, {}});
    AppendShape(batch->mesh, p.kind, PrimitiveMatrix(p), DRAW_SEGMENTS);
  }
  return batches;
}

GameObject* BuildStaticGeometry(GameObject& mapRoot, const MapDocument& doc) {
  GameObject* go = GameObject::Create(map_parts::STATIC_GEOMETRY, mapRoot.transform());
  go->AddComponent<MapGeometry>(doc.geometry);
  AttachStaticMesh(*go, MergeCollisionMesh(doc.geometry));
  int i = 0;
  for (auto& batch : MergeDrawBatches(doc.geometry)) {
    GameObject* part = GameObject::Create("Batch" + std::to_string(i++), go->transform());
    AttachMeshRenderer(*part, std::move(batch.mesh), batch.color, batch.glow);
  }
  return go;
}

}  // namespace bf::content
