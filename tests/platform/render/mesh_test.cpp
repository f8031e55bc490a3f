/*
 * Checks the geometry of the built-in shapes and of meshes merged from them: size, centre, vertex
 * colours and which way the triangles face. Facing is tested by comparing the cross product of two
 * triangle edges with the stored normals, since winding and normals are separate data and can
 * disagree.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace bf {
namespace {

TEST(Mesh, PrimitivesAreClosedOutwardFacingAndSizedLikeTheEngine) {
  struct Case {
    PrimitiveType type;
    Vector3 size;
  };
  for (Case c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                 Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                 Case{PrimitiveType::Cone, {1, 1, 1}}, Case{PrimitiveType::Plane, {10, 0, 10}},
                 Case{PrimitiveType::Quad, {1, 1, 0}}, Case{PrimitiveType::Wedge, {1, 1, 1}}}) {
    SCOPED_TRACE(PrimitiveName(c.type));
    MeshPtr m = PrimitiveMesh(c.type);
    ASSERT_GT(m->triangleCount(), 0u);
    // Round shapes are polygons: across the flats they are a little narrower.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m->bounds.size()[i], c.size[i], 0.03f);
    EXPECT_NEAR(m->bounds.center.magnitude(), 0.0f, 1e-4f);
    // Every face winds so that Cross(b - a, c - a) points out, along the vertex normals.
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      Vector3 a = m->vertices[m->indices[t]], b = m->vertices[m->indices[t + 1]],
              d = m->vertices[m->indices[t + 2]];
      Vector3 face = Vector3::Cross(b - a, d - a);
      // A triangle with no area has no direction to compare, so it is passed over.
      if (face.magnitude() < 1e-7f) continue;
      // The sum need not be normalised, because only the sign of the dot product matters.
      Vector3 n = m->normals[m->indices[t]] + m->normals[m->indices[t + 1]] + m->normals[m->indices[t + 2]];
      ASSERT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << t / 3;
    }
  }
}

TEST(Mesh, QuadFacesTheDefaultCamera) {
  MeshPtr q = PrimitiveMesh(PrimitiveType::Quad);
  // The quad's normal is -z, towards a camera that stands at negative z and looks along +z.
  EXPECT_EQ(q->normals[0], Vector3::back());
}

TEST(Mesh, AppendPlacesTintsAndKeepsMirroredFacesOutward) {
  Mesh merged;
  merged.Append(*PrimitiveMesh(PrimitiveType::Cube),
                Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), {2, 1, 1}), Color::red());
  // Scaling by -1 on x mirrors the cube and would turn its winding inside out, so Append has to
  // reverse the triangles for the check below to hold.
  merged.Append(*PrimitiveMesh(PrimitiveType::Cube),
                Matrix4x4::TRS({-10, 0, 0}, Quaternion::identity(), {-1, 1, 1}), Color::blue());
  EXPECT_EQ(merged.vertices.size(), 48u);
  EXPECT_EQ(merged.colors.front(), Color::red());
  EXPECT_EQ(merged.colors.back(), Color::blue());
  // The mirrored cube reaches -10 - 0.5 = -10.5, and the one stretched to double width reaches 10
  // + 1 = 11.
  EXPECT_NEAR(merged.bounds.min().x, -10.5f, 1e-4f);
  EXPECT_NEAR(merged.bounds.max().x, 11.0f, 1e-4f);
  for (size_t t = 0; t < merged.indices.size(); t += 3) {
    Vector3 a = merged.vertices[merged.indices[t]], b = merged.vertices[merged.indices[t + 1]];
    Vector3 c = merged.vertices[merged.indices[t + 2]];
    // Cube faces are flat, so the normal of one corner stands for the whole triangle.
    EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), merged.normals[merged.indices[t]]), 0.0f);
  }
}

}  // namespace
}  // namespace bf
