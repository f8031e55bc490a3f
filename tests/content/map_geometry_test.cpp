/*
 * Checks map geometry at three levels: height and containment queries on single primitives, the
 * triangle meshes made from each shape, and the merged batches drawn for a whole map. The query
 * tests build primitives by hand and compare with distances worked out on paper. The mesh test
 * uses signed volume to find the way faces point, and the last test compares index counts before
 * and after quality is lowered.
 */
#include <gtest/gtest.h>

#include "content/map_geometry.h"
#include "content/shape_mesh.h"
#include "content/static_geometry.h"
#include "platform/core/device.h"
#include "platform/render/render_quality.h"

namespace bf::content {
namespace {

MapPrimitive Solid(ShapeKind kind, Vector3 pos, Vector3 size, Vector3 rot = {}) {
  MapPrimitive p;
  p.kind = kind;
  p.position = pos;
  p.size = size;
  p.rotation = rot;
  return p;
}

// One downward probe against one primitive; an empty expected value means no surface may be
// reported.
struct DropCase {
  const char* name;
  MapPrimitive solid;
  Vector3 from;
  std::optional<float> expected;  // distance down to the surface
};

TEST(MapGeometry, DistanceBelowMeetsEachShapesTop) {
  // Positions are centres, so a box at height 1 and 2 tall has its top at 2, which is 3 below a
  // start at 5. The ramp rises along z: at -1.5 it is (0.5 / 4) * 2 = 0.25 high, giving 4.75.
  // Turned by 45 degrees, the box reaches about 2.83 along x, so 2.6 still hits. The point 1.6,
  // 1.6 is 2.26 from the cylinder's axis, outside its radius of 2. The deep box has its top 54
  // below the start, beyond the limit of 20 used below.
  const DropCase cases[] = {
      {"box top", Solid(ShapeKind::Box, {0, 1, 0}, {4, 2, 4}), {0, 5, 0}, 3.0f},
      {"beside a box", Solid(ShapeKind::Box, {0, 1, 0}, {4, 2, 4}), {3, 5, 0}, std::nullopt},
      {"box turned 45 degrees covers its diagonal",
       Solid(ShapeKind::Box, {0, 1, 0}, {4, 2, 4}, {0, 45, 0}),
       {2.6f, 5, 0},
       3.0f},
      {"ramp low end", Solid(ShapeKind::Ramp, {0, 1, 0}, {2, 2, 4}), {0, 5, -1.5f}, 4.75f},
      {"ramp middle", Solid(ShapeKind::Ramp, {0, 1, 0}, {2, 2, 4}), {0, 5, 0}, 4.0f},
      {"ramp high end", Solid(ShapeKind::Ramp, {0, 1, 0}, {2, 2, 4}), {0, 5, 1.9f}, 3.05f},
      {"ramp turned round", Solid(ShapeKind::Ramp, {0, 1, 0}, {2, 2, 4}, {0, 180, 0}), {0, 5, 1.5f}, 4.75f},
      {"cylinder top", Solid(ShapeKind::Cylinder, {0, 0.5f, 0}, {4, 1, 4}), {1.5f, 3, 0}, 2.0f},
      {"outside a cylinder's round",
       Solid(ShapeKind::Cylinder, {0, 0.5f, 0}, {4, 1, 4}),
       {1.6f, 3, 1.6f},
       std::nullopt},
      {"sphere crown", Solid(ShapeKind::Sphere, {0, 0, 0}, {4, 4, 4}), {0, 5, 0}, 3.0f},
      {"upside-down cone's base",
       Solid(ShapeKind::Cone, {0, -2, 0}, {4, 4, 4}, {180, 0, 0}),
       {0, 3, 0},
       3.0f},
      {"too far down", Solid(ShapeKind::Box, {0, -50, 0}, {4, 2, 4}), {0, 5, 0}, std::nullopt},
  };
  for (const auto& c : cases) {
    std::vector<MapPrimitive> solids{c.solid};
    auto d = MapGeometryQuery(solids).DistanceBelow(c.from, 20);
    // Stops here when only one side has a value, so the comparison below never reads an empty
    // expected value.
    ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.name;
    if (d) {
      EXPECT_NEAR(*d, *c.expected, 0.02f) << c.name;
    }
  }
}

TEST(MapGeometry, InsideSolidIgnoresDecoration) {
  std::vector<MapPrimitive> solids{Solid(ShapeKind::Box, {0, 1, 0}, {2, 2, 2})};
  MapGeometryQuery q(solids);
  EXPECT_TRUE(q.InsideSolid({0.5f, 1, 0.5f}));
  EXPECT_FALSE(q.InsideSolid({0, 2.5f, 0}));
  solids[0].solid = false;
  // A new query is built after the flag changes, so the result does not depend on what the first
  // query kept.
  EXPECT_FALSE(MapGeometryQuery(solids).InsideSolid({0.5f, 1, 0.5f}));
}

// The merged meshes must be closed and face outwards, or collision and lighting break.
TEST(ShapeMesh, EveryShapeIsClosedAndFacesOutwards) {
  for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Ramp, ShapeKind::Cylinder, ShapeKind::Sphere,
                         ShapeKind::Capsule, ShapeKind::Cone}) {
    TriangleMesh mesh;
    AppendShape(mesh, kind, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 30, 0), {2, 3, 2}), 12);
    ASSERT_GT(mesh.triangleCount(), 0u) << ShapeKindName(kind);
    Vector3 centre{10, 0, 0};
    float signedVolume = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      // Each triangle and the centre form a tetrahedron whose signed volume is added up. Triangles
      // wound outwards add to the sum and inward ones take away, so a shape turned inside out ends
      // below zero. Measuring from the centre takes the offset of 10 out of the sums.
      Vector3 a = mesh.vertices[mesh.indices[t]] - centre, b = mesh.vertices[mesh.indices[t + 1]] - centre,
              c = mesh.vertices[mesh.indices[t + 2]] - centre;
      signedVolume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0f;
    }
    EXPECT_GT(signedVolume, 0.5f) << ShapeKindName(kind);
  }
}

// Low quality leaves out small pieces nobody collides with; glowing ones and solids stay.
TEST(StaticGeometry, LowQualityDropsOnlySmallDecorations) {
  Device device;
  Device::Scope scope(device);
  auto piece = [](bool solid, bool glow, float size) {
    MapPrimitive p;
    p.solid = solid;
    p.glow = glow;
    p.size = {size, size, size};
    p.color = glow ? Color::FromRGB(0xFF3CAC) : Color::FromRGB(0x8D99AE);
    return p;
  };
  // The last three pieces each differ from the first in one respect: glow, solidity or size. Only
  // the first may count as decoration.
  std::vector<MapPrimitive> map = {piece(false, false, 0.4f), piece(false, true, 0.4f),
                                   piece(true, false, 0.4f), piece(false, false, 6.0f)};
  EXPECT_TRUE(IsDecoration(map[0]));
  EXPECT_FALSE(IsDecoration(map[1]) || IsDecoration(map[2]) || IsDecoration(map[3]));
  auto triangles = [&] {
    size_t n = 0;
    // Indices are compared instead of triangles; there are three to each triangle, so the
    // comparison comes out the same.
    for (const ColorBatch& b : MergeDrawBatches(map)) n += b.mesh.indices.size();
    return n;
  };
  size_t high = triangles();
  RenderQuality::Current().SetLevel(QualityLevel::Low);
  size_t low = triangles();
  EXPECT_LT(low, high);
  // Quality is still low here, so an unchanged count shows that the erased decoration had already
  // added nothing.
  map.erase(map.begin());
  EXPECT_EQ(triangles(), low) << "exactly the decoration went";
}

}  // namespace
}  // namespace bf::content
