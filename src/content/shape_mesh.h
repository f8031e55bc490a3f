// Triangle meshes of the primitive solids, for merged static collision (and merged drawing)
// of map geometry. Unit shapes span -0.5..0.5 on every axis before the transform.
#pragma once

#include <cstdint>
#include <vector>

#include "content/map_document.h"

namespace bf::content {

struct TriangleMesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<uint32_t> indices;
  size_t triangleCount() const { return indices.size() / 3; }
};

// Appends the shape, placed by `transform` (unit shape to world), to `mesh`. `segments` sets
// the roundness of curved shapes.
void AppendShape(TriangleMesh& mesh, ShapeKind kind, const Matrix4x4& transform, int segments = 16);
// A map primitive's placement as a matrix (position, rotation, size).
Matrix4x4 PrimitiveMatrix(const MapPrimitive& p);

}  // namespace bf::content
