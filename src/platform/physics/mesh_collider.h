// A triangle mesh collider, typically the merged static geometry of a map. Non-convex meshes
// are static only; `convex` makes the collider use the hull of the vertices (usable on bodies).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

namespace bf {

class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  MeshCollider(const MeshCollider&) = default;

  // Vertices in the object's local frame; three indices per triangle.
  void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  bool convex() const { return convex_; }
  void SetConvex(bool value);

  std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
  bool convex_ = false;
};

}  // namespace bf
