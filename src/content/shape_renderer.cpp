#include "content/shape_renderer.h"

#include <array>

#include "platform/render/mesh_renderer.h"

namespace bf::content {

namespace {

MeshPtr ToMesh(TriangleMesh&& tm) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = std::move(tm.vertices);
  mesh->normals = std::move(tm.normals);
  mesh->indices = std::move(tm.indices);
  mesh->RecalculateBounds();
  return mesh;
}

// One shared unit mesh per shape, spanning -0.5..0.5 like the map solids, so a part's scale
// is its size.
const MeshPtr& UnitMesh(ShapeKind kind) {
  static std::array<MeshPtr, 6> meshes;
  MeshPtr& m = meshes[static_cast<int>(kind)];
  if (!m) {
    TriangleMesh tm;
    AppendShape(tm, kind, Matrix4x4::identity(), 16);
    m = ToMesh(std::move(tm));
  }
  return m;
}

Material MaterialFor(Color color, bool glow) { return glow ? Material::Glow(color) : Material::Flat(color); }

}  // namespace

void AttachShapeRenderer(GameObject& go, ShapeKind kind, Color color, bool glow) {
  go.AddComponent<MeshRenderer>(UnitMesh(kind), MaterialFor(color, glow));
}

void AttachMeshRenderer(GameObject& go, TriangleMesh mesh, Color color, bool glow) {
  if (mesh.indices.empty()) return;
  auto* r = go.AddComponent<MeshRenderer>(ToMesh(std::move(mesh)), MaterialFor(color, glow));
  r->castShadows = false;  // the ground and buildings receive the blob shadows of others
}

}  // namespace bf::content
