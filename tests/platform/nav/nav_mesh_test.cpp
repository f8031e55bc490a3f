/*
 * Builds navigation meshes from small shapes and queries them for paths, nearest points, rays and
 * random points. Most tests use the shared arena, built anew for each of them, and some replace
 * that mesh with one of their own. A query reports through its return value and also through the
 * path or hit it fills in, so the tests check both. The arena's wall, step and island serve as the
 * obstacle, the climb and the unreachable place.
 */
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include "platform/core/device.h"
#include "platform/nav/nav_arena.h"

namespace bf {
namespace {

class NavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(NavMesh::Build(test::Arena())); }
  Device device;
  Device::Scope scope{device};
};

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // A start, an end and at least one bend: two corners would make a straight line through the
  // wall.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -5, 0.1f);
  EXPECT_NEAR(path.corners.back().x, 5, 0.1f);
  // Any way round crosses x 0 beyond z 6 or -6, so each half is longer than the square root of 61,
  // about 7.8, and the whole is over 15.6.
  EXPECT_GT(path.Length(), 2 * std::sqrt(5.0f * 5.0f + 6.0f * 6.0f));  // at least round the wall's end
  for (size_t i = 1; i < path.corners.size(); ++i)
    for (float t = 0; t <= 1.0f; t += 0.05f) {
      // Corners alone could all lie outside the wall while the line between them cuts through it,
      // so points along each segment are tested too.
      Vector3 p = Vector3::Lerp(path.corners[i - 1], path.corners[i], t);
      EXPECT_FALSE(test::InsideWall(p, 0.2f)) << "segment " << i << " at " << t;
    }
  // The agent radius keeps corners off the wall and the arena's edge.
  for (const Vector3& c : path.corners) EXPECT_LE(std::abs(c.z), 10.0f - 0.4f);
}

TEST_F(NavMeshTest, ClimbAndSlopeDecideWhatIsReachable) {
  struct Case {
    const char* name;
    float stepHeight;
    NavMeshBuildSettings settings;
    NavMeshPathStatus expected;
  };
  NavMeshBuildSettings highClimb;
  highClimb.agentClimb = 0.9f;
  // The last two cases share the 0.8 step and differ only in agentClimb, so that setting alone
  // decides the result.
  std::vector<Case> cases = {
      {"low step climbed", 0.3f, {}, NavMeshPathStatus::PathComplete},
      {"high step refused", 0.8f, {}, NavMeshPathStatus::PathPartial},
      {"high step with a higher climb", 0.8f, highClimb, NavMeshPathStatus::PathComplete},
  };
  for (auto& c : cases) {
    ASSERT_TRUE(NavMesh::Build(test::Arena(c.stepHeight), c.settings)) << c.name;
    NavMeshPath path;
    // A partial path also returns true; only the status tells whether the top of the step was
    // reached.
    ASSERT_TRUE(NavMesh::CalculatePath({3, 0, 8}, {7, c.stepHeight, 8}, path)) << c.name;
    EXPECT_EQ(path.status, c.expected) << c.name;
  }

  // A ramp steeper than the slope limit is no floor.
  NavMeshGeometry ramp;
  // About 3.36 up over a run of 4, which makes a slope of 40 degrees: above the limit of 30 and
  // below 45.
  float rise = std::tan(40.0f * Mathf::Deg2Rad) * 4;
  ramp.AddMesh({{0, 0, 0}, {0, rise, 4}, {4, rise, 4}, {4, 0, 0}}, {0, 1, 2, 0, 2, 3});
  NavMeshBuildSettings gentle;
  gentle.agentSlope = 30.0f;
  EXPECT_FALSE(NavMesh::Build(ramp, gentle));
  EXPECT_TRUE(NavMesh::Build(ramp));  // 45 degrees by default
}

TEST_F(NavMeshTest, UnreachableOrOffMeshTargets) {
  NavMeshPath path;
  // The island's top exists on the mesh but no way leads there.
  ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {30, 5.5f, 30}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  // The ground ends at x 10 and the island starts at x 27, so the path stays on the ground.
  EXPECT_LT(path.corners.back().x, 10.1f);
  EXPECT_FALSE(NavMesh::CalculatePath({-5, 0, 0}, {500, 0, 500}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  // The same path object held corners from the call before; a failed query must not leave them
  // behind.
  EXPECT_TRUE(path.corners.empty());
}

TEST_F(NavMeshTest, NearestPointAndRaycastOnTheSurface) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-5, 1.5f, 3}, hit, 2.0f));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
  EXPECT_NEAR(hit.position.x, -5.0f, 0.3f);
  // The ground is 8 below this point, beyond the search distance of 2; the first point was only
  // 1.5 above it.
  EXPECT_FALSE(NavMesh::SamplePosition({-5, 8, 3}, hit, 2.0f));
  EXPECT_FALSE(hit.hit);

  // Straight across the wall: blocked at its near side.
  EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit));
  EXPECT_TRUE(hit.hit);
  // The wall's face is at x -1, and the agent radius keeps the mesh away from it, so the ray stops
  // between -2 and -1. The normal points back towards the start.
  EXPECT_LT(hit.position.x, -test::kWallHalfX);
  EXPECT_GT(hit.position.x, -test::kWallHalfX - 1.0f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
  // Past the wall's end: open.
  EXPECT_FALSE(NavMesh::Raycast({-5, 0, 8}, {5, 0, 8}, hit));
  // An open ray still fills in the hit, with its end point and the full length from -5 to 5.
  EXPECT_NEAR(hit.position.x, 5.0f, 0.01f);
  EXPECT_NEAR(hit.distance, 10.0f, 0.1f);
}

TEST_F(NavMeshTest, RandomPointsLieOnTheMeshAndRepeatWithTheSeed) {
  auto draw = [](uint64_t seed) {
    // Each draw has its own device and seed, so equal seeds must give equal points whatever was
    // drawn before. The fixture's device has to be current again afterwards for the queries
    // further down.
    Device d(DeviceOptions{"", seed});
    Device::Scope s(d);
    EXPECT_TRUE(NavMesh::Build(test::Arena()));
    std::vector<Vector3> points(40);
    for (auto& p : points) EXPECT_TRUE(NavMesh::RandomPoint(p));
    return points;
  };
  std::vector<Vector3> a = draw(7), b = draw(7), c = draw(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (const Vector3& p : a) {
    // InsideWall holds only below y 3, so it does not rule out a point on top of the wall.
    bool onGround = std::abs(p.x) <= 10 && std::abs(p.z) <= 10 && !test::InsideWall(p);
    bool onIsland = std::abs(p.x - 30) <= 3 && std::abs(p.z - 30) <= 3;
    EXPECT_TRUE(onGround || onIsland) << p.x << "," << p.y << "," << p.z;
  }
  Vector3 near;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(NavMesh::RandomPointNear({-5, 0, 0}, 2.0f, near));
    EXPECT_LT(std::abs(near.x + 5), 10.0f);
    EXPECT_LT(std::abs(near.y), 0.5f);  // never the island
  }
}

TEST(NavMeshBuild, NothingWalkableLeavesNoMesh) {
  // Starts without the fixture, so no earlier mesh could answer the queries below.
  Device device;
  Device::Scope scope(device);
  EXPECT_FALSE(NavMesh::Build(NavMeshGeometry{}));
  NavMeshGeometry wall;
  wall.AddMesh({{0, 0, 0}, {0, 5, 0}, {5, 5, 0}, {5, 0, 0}},
               {0, 1, 2, 0, 2, 3, 9, 9, 9});  // upright, bad index
  // The third triangle names vertex 9 where only 0 to 3 exist, so it is dropped and the two good
  // ones stay.
  EXPECT_EQ(wall.triangleCount(), 2);
  EXPECT_FALSE(NavMesh::Build(wall));
  EXPECT_FALSE(NavMesh::IsBuilt());
  NavMeshPath path;
  NavMeshHit hit;
  Vector3 p;
  EXPECT_FALSE(NavMesh::CalculatePath({}, {1, 0, 1}, path));
  EXPECT_FALSE(NavMesh::SamplePosition({}, hit, 10));
  EXPECT_FALSE(NavMesh::RandomPoint(p));
  // Without a mesh a ray counts as blocked, while the other queries return false.
  EXPECT_TRUE(NavMesh::Raycast({}, {1, 0, 0}, hit));
}

}  // namespace
}  // namespace bf
