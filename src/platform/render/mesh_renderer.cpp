/*
 * Computes a renderer's world box from its mesh's stored bounds, and creates objects showing the
 * shared primitive meshes.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"

namespace bf {

Bounds MeshRenderer::worldBounds() const {
  if (!mesh) return {transform()->position(), {}};
  Matrix4x4 m = transform()->localToWorldMatrix();
  const Bounds& b = mesh->bounds;
  Bounds out{m.MultiplyPoint3x4(b.center), {}};
  for (int i = 0; i < 3; ++i) {
    // Extents of a transformed box: sum of the absolute axis contributions.
    Vector3 axis(m.at(i, 0), m.at(i, 1), m.at(i, 2));
    // A unit cube turned 45 degrees about y gets an x extent of 0.707 * 0.5 + 0.707 * 0.5, about
    // 0.71, so the box encloses the rotated one.
    out.extents[i] =
        std::fabs(axis.x) * b.extents.x + std::fabs(axis.y) * b.extents.y + std::fabs(axis.z) * b.extents.z;
  }
  return out;
}

GameObject* CreatePrimitive(PrimitiveType type, const std::string& name, Transform* parent, Color color) {
  GameObject* go = GameObject::Create(name.empty() ? PrimitiveName(type) : name, parent);
  go->AddComponent<MeshRenderer>(PrimitiveMesh(type), Material::Flat(color));
  return go;
}

}  // namespace bf
