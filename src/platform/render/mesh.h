// Triangle meshes and the procedural primitives everything in the game is built from. Sizes
// follow the usual engine primitives: a 1-unit cube, a sphere of diameter 1, a capsule and a
// cylinder 2 high and 1 wide, a cone 1 high with a base 1 wide (apex up), a 10x10 plane facing
// up, a 1x1 quad facing -Z and a 1-unit wedge rising towards +Z. Front faces wind clockwise:
// Cross(b - a, c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"

namespace bf {

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Color> colors;  // optional, one per vertex; multiplies the material colour
  std::vector<uint32_t> indices;
  Bounds bounds;

  Mesh();
  // A mesh changed after it was drawn must say so, so the GPU copy is refreshed.
  void MarkChanged() { ++version_; }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  size_t triangleCount() const { return indices.size() / 3; }
  void RecalculateBounds();
  // Smooth normals from the triangles.
  void RecalculateNormals();
  // Appends `other` placed by `m` (normals follow), tinted by `tint` (vertex colours).
  void Append(const Mesh& other, const Matrix4x4& m, Color tint);

 private:
  uint64_t id_;
  uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Wedge };

inline constexpr int PRIMITIVE_SEGMENTS = 14;
inline constexpr int LOD_SEGMENTS = 7;
// The shared mesh of a primitive (built once per process; do not modify it).
MeshPtr PrimitiveMesh(PrimitiveType type);
// A coarser version of the curved primitives, drawn far from the camera.
MeshPtr PrimitiveLodMesh(PrimitiveType type);
// The coarse stand-in of a shared curved primitive mesh; null for every other mesh.
MeshPtr LodOf(const Mesh* mesh);
// A fresh primitive with the given roundness (segments around curved shapes, at least 3).
MeshPtr BuildPrimitive(PrimitiveType type, int segments = 16);
const char* PrimitiveName(PrimitiveType type);

}  // namespace bf
