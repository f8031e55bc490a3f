/*
 * Gathers triangles from meshes, boxes and flat rectangles into one world-space vertex list and
 * one index list; each shape ends up in the same append step.
 */
#include "platform/nav/nav_mesh_geometry.h"

namespace bf {

void NavMeshGeometry::AddMesh(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& indices,
                              const Matrix4x4& toWorld) {
  // Taken before the new vertices go in: with 8 vertices stored, index 2 of this mesh becomes 10.
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const Vector3& v : vertices) vertices_.push_back(toWorld.MultiplyPoint(v));
  // One or two indices left over at the end form no triangle and are dropped.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
        indices[i + 2] >= vertices.size())
      continue;
    for (int k = 0; k < 3; ++k) indices_.push_back(base + indices[i + k]);
  }
}

void NavMeshGeometry::AddBox(Vector3 center, Vector3 size, Quaternion rotation) {
  std::vector<Vector3> corners;
  // The bits of i pick the side on x, y and z: corner 5 (binary 101) is (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i)
    corners.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  // Two triangles per face; the build takes either winding.
  static const std::vector<uint32_t> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                              2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  AddMesh(corners, faces, Matrix4x4::TRS(center, rotation, size));
}

void NavMeshGeometry::AddGround(Vector3 center, Vector2 size) {
  float hx = size.x * 0.5f, hz = size.y * 0.5f;
  AddMesh({{-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}}, {0, 1, 2, 0, 2, 3},
          Matrix4x4::TRS(center, Quaternion::identity(), Vector3::one()));
}

}  // namespace bf
