// The triangle soup a navigation mesh is built from: typically a map's merged static
// geometry, gathered here from meshes and boxes placed in the world.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class NavMeshGeometry {
 public:
  // Triangles of a mesh (three indices each), placed by `toWorld`. Indices out of range are
  // skipped with their triangle.
  void AddMesh(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
               const Matrix4x4& toWorld = Matrix4x4::identity());
  // A solid box of `size` centred at `center`, turned by `rotation`.
  void AddBox(Vector3 center, Vector3 size, Quaternion rotation = Quaternion::identity());
  // A flat rectangle of `size` (x, z) centred at `center`, facing up.
  void AddGround(Vector3 center, Vector2 size);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
  bool empty() const { return indices_.empty(); }

 private:
  std::vector<Vector3> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace bf
