// Shape building for the box, sphere, capsule and mesh colliders.
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

namespace bf {

namespace {

// Bullet keeps a collision margin inside convex shapes; thin shapes need a thinner one.
void FitMargin(btCollisionShape& shape, float smallestHalfExtent) {
  // A quarter of the smallest half extent, so a half extent of 0.1 gets a margin of 0.025 and
  // anything from 0.16 up gets the full 0.04.
  shape.setMargin(std::clamp(smallestHalfExtent * 0.25f, 0.0005f, 0.04f));
}

// A triangle mesh shape that owns the (scaled) vertex and index data it points at.
struct MeshData {
  std::vector<float> vertices;
  std::vector<int> indices;
  // Holds raw pointers into the two vectors, so it must be declared after them. A copied MeshData
  // would still point into the original's buffers.
  btTriangleIndexVertexArray array;
  MeshData(std::vector<float> v, std::vector<int> i)
      : vertices(std::move(v)),
        indices(std::move(i)),
        array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
              static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(float)) {}
};

// The data is a base class listed first so that it exists before Bullet builds its tree from it
// and is destroyed only after the mesh shape. As an ordinary member it would come too late.
struct OwnedMeshShape : private std::unique_ptr<MeshData>, public btBvhTriangleMeshShape {
  explicit OwnedMeshShape(std::unique_ptr<MeshData> data)
      : std::unique_ptr<MeshData>(std::move(data)), btBvhTriangleMeshShape(&get()->array, true) {}
};

}  // namespace

void BoxCollider::SetSize(Vector3 value) {
  size_ = value;
  MarkShapeDirty();
}

// Bullet takes half extents: size (2, 1, 4) under scale (1, 2, 0.5) gives (1, 1, 1). One failing
// axis refuses the whole box with null.
std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vector3 scale) const {
  Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
  for (int i = 0; i < 3; ++i)
    if (!CheckExtent(half[i], "box size", *this)) return nullptr;
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  FitMargin(*shape, std::min({half.x, half.y, half.z}));
  return shape;
}

void SphereCollider::SetRadius(float value) {
  radius_ = value;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vector3 scale) const {
  float r = radius_ * std::max({scale.x, scale.y, scale.z});
  if (!CheckExtent(r, "sphere radius", *this)) return nullptr;
  // Needs no FitMargin, because Bullet treats a sphere's whole radius as its margin.
  return std::make_unique<btSphereShape>(r);
}

void CapsuleCollider::SetRadius(float value) {
  radius_ = value;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float value) {
  height_ = value;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  MarkShapeDirty();
}

// Height is measured tip to tip, while Bullet wants only the straight part between the caps:
// height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a sphere.
// Inputs are not checked here.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
  float cylinder = std::max(0.0f, height - 2.0f * radius);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
      return std::make_unique<btCapsuleShape>(radius, cylinder);
  }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(Vector3 scale) const {
  int axis = std::clamp(direction_, 0, 2);
  float along = scale[axis];
  // The modulo picks the two axes across the capsule, and the larger wins because the
  // cross-section must stay round. For axis 1 and scale (2, 1, 3), radius 0.5 becomes 1.5.
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  float r = radius_ * across, h = height_ * along;
  if (!CheckExtent(r, "capsule radius", *this) || !CheckExtent(h, "capsule height", *this)) return nullptr;
  return MakeCapsule(r, h, axis);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  MarkShapeDirty();
}

void MeshCollider::SetConvex(bool value) {
  convex_ = value;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) const {
  const std::string name = gameObject() ? gameObject()->name() : std::string("?");
  std::vector<float> verts;
  verts.reserve(vertices_.size() * 3);
  for (Vector3 v : vertices_) {
    Vector3 s = Vector3::Scale(v, scale);
    if (!s.IsFinite()) {
      Log::Warn("physics: mesh collider on '" + name + "' has a non-finite vertex; shape refused");
      return nullptr;
    }
    verts.insert(verts.end(), {s.x, s.y, s.z});
  }
  if (convex_) {
    if (vertices_.size() < 4) {
      Log::Warn("physics: convex mesh collider on '" + name + "' has fewer than 4 vertices; shape refused");
      return nullptr;
    }
    // Bullet copies the points into the hull, so the local verts may go out of scope, unlike on
    // the triangle path below.
    auto hull = std::make_unique<btConvexHullShape>(verts.data(), static_cast<int>(vertices_.size()),
                                                    3 * sizeof(float));
    hull->optimizeConvexHull();
    return hull;
  }
  std::vector<int> idx;
  idx.reserve(indices_.size());
  // Testing t + 2 ignores one or two leftover indices and cannot wrap on an empty list.
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    Vector3 cross = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    // The cross product's length is twice the area, so triangles up to about 5e-7 square units go.
    // It is measured before scaling, so the object's scale does not affect the choice.
    if (cross.sqrMagnitude() <= 1e-12f) continue;  // degenerate triangle
    idx.insert(idx.end(), {int(a), int(b), int(c)});
  }
  if (idx.size() < indices_.size())
    Log::Warn("physics: mesh collider on '" + name + "' dropped " +
              std::to_string((indices_.size() - idx.size()) / 3) + " bad or degenerate triangles");
  if (idx.empty()) {
    Log::Warn("physics: mesh collider on '" + name + "' has no usable triangles; shape refused");
    return nullptr;
  }
  // All vertices are kept, even those of dropped triangles, because the surviving indices still
  // refer to their original positions.
  return std::make_unique<OwnedMeshShape>(std::make_unique<MeshData>(std::move(verts), std::move(idx)));
}

}  // namespace bf
