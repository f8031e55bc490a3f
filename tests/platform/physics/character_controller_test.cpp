/*
 * Drives a capsule through small static scenes and checks where it ends up, whether it is grounded
 * and which sides it touched. Movement mostly goes through the fixture's Walk, which adds a
 * falling speed, calls Move and then ticks the device once per frame. Several tests first walk a
 * few frames with no speed, so that the capsule has settled on the ground before the measured part
 * starts.
 */
#include "physics_fixture.h"

namespace bf {
namespace {

class CharacterControllerTest : public PhysicsTest {};

TEST_F(CharacterControllerTest, FallsUnderGravityAndLandsGrounded) {
  Ground();
  CharacterController* cc = Capsule("player", {0, 3, 0});
  Steps(1);
  // Walk's fall speed grows by 0.4 m/s a frame, so ten frames reach -4 m/s and drop about 0.44 m,
  // still well above the ground. The next call starts its fall speed from 0 again and needs about
  // 25 of its 60 frames to land.
  Walk(cc, {}, 10);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(cc->velocity().y, -1.0f);
  Walk(cc, {}, 60);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_TRUE(cc->collisionFlags() & CollidedBelow);
  EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.03f);
  EXPECT_NEAR(cc->velocity().y, 0.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallMetAtAnAngle) {
  Ground();
  Box("wall", {2.5f, 2, 0}, {1, 4, 40});  // face at x = 2
  CharacterController* cc = Capsule("player", {0, 0, 0});
  Walk(cc, {}, 5);
  // Each axis gets 4 * 0.707 = 2.83 m/s, so x would reach 4.24 as z does if the wall were not
  // there.
  Walk(cc, Vector3(1, 0, 1).normalized() * 4.0f, 75);  // 1.5 s toward the wall at 45 degrees
  Vector3 p = cc->transform()->position();
  EXPECT_NEAR(p.x, 1.5f, 0.05f);                          // stopped by the wall at its radius
  EXPECT_NEAR(p.z, 1.5f * 4.0f * std::sqrt(0.5f), 0.1f);  // kept its whole share along the wall
  EXPECT_TRUE(cc->collisionFlags() & CollidedSides);
  EXPECT_TRUE(cc->isGrounded());
}

struct ObstacleCase {
  const char* name;
  float stepHeight;  // > 0: a step of that height; otherwise a ramp of `slope` degrees
  float slope;
  bool climbs;
};

class CharacterObstacleTest : public CharacterControllerTest,
                              public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(CharacterObstacleTest, ClimbsWhatItMayAndIsStoppedByTheRest) {
  const ObstacleCase& c = GetParam();
  Ground();
  if (c.stepHeight > 0) {
    Box("step", {0, c.stepHeight / 2, 8}, {6, c.stepHeight, 10});  // front face at z = 3
  } else {
    float s = std::sin(c.slope * Mathf::Deg2Rad), k = std::cos(c.slope * Mathf::Deg2Rad);
    // The slab is 12 long, so its top centre lies 6 along the slope from the edge at z = 3. At 60
    // degrees that is 5.2 up and 3 forward.
    Ramp("ramp", {0, 6 * s, 3 + 6 * k}, c.slope);  // surface leaves the ground at z = 3
  }
  CharacterController* cc = Capsule("player", {0, 0, 0});
  Walk(cc, {}, 5);
  Walk(cc, {0, 0, 3}, 100);  // 6 m forward
  Vector3 p = cc->transform()->position();
  if (c.climbs) {
    EXPECT_GT(p.z, 4.0f) << c.name;
    // A free walk ends at z = 6. The 25 degree ramp is 0.8 high at about z = 4.7, so this bound
    // asks for real progress up the slope.
    EXPECT_GT(p.y, c.stepHeight > 0 ? c.stepHeight - 0.03f : 0.8f) << c.name;
    EXPECT_TRUE(cc->isGrounded()) << c.name;
  } else {
    EXPECT_LT(p.z, 3.0f) << c.name;
    EXPECT_LT(p.y, 0.05f) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, CharacterObstacleTest,
                         ::testing::Values(ObstacleCase{"low step", 0.2f, 0, true},
                                           ObstacleCase{"high step", 0.5f, 0, false},
                                           ObstacleCase{"gentle slope", 0, 25, true},
                                           ObstacleCase{"steep slope", 0, 60, false}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST_F(CharacterControllerTest, DisabledControllerLeavesTheWorldAndRefusesMoves) {
  Ground();
  CharacterController* cc = Capsule("player", {0, 0, 5});
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider, cc);
  cc->SetEnabled(false);
  // No tick runs between the call and this ray, so disabling has to take the capsule out of
  // queries at once.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20));
  EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
  EXPECT_EQ(cc->transform()->position(), Vector3(0, 0, 5));
  cc->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20));
}

TEST_F(CharacterControllerTest, NonFiniteMoveIsRefusedAndTheCapsuleStaysUsable) {
  Ground();
  CharacterController* cc = Capsule("player", {0, 0, 0});
  Walk(cc, {}, 5);
  cc->Move({std::nanf(""), 0, 0});
  EXPECT_TRUE(cc->transform()->position().IsFinite());
  Walk(cc, {0, 0, 2}, 25);
  EXPECT_NEAR(cc->transform()->position().z, 1.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SimpleMoveWalksAtSpeedWithGravity) {
  Ground();
  CharacterController* cc = Capsule("player", {0, 1, 0});
  for (int i = 0; i < 100; ++i) {
    // SimpleMove takes a speed rather than a displacement, hence no factor of 0.02 here: 2 m/s
    // over 100 frames of 0.02 s gives 4 m.
    cc->SimpleMove({2, 5, 0});  // the vertical part is ignored
    device.Tick(0.02f);
  }
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform()->position().y, 0.0f, 0.03f);
  EXPECT_NEAR(cc->transform()->position().x, 4.0f, 0.1f);
}

}  // namespace
}  // namespace bf
