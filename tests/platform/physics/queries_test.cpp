/*
 * Checks rays, line and sphere casts and overlap tests against known boxes and balls: what they
 * hit, at what distance, and how layers and triggers filter them. Tests on QueriesTest share a row
 * of three boxes along +z, while the others build their own scene. Many queries run straight after
 * building, with no step in between, so new colliders must be visible to them at once. The later
 * tests feed in bad numbers and shapes and check that the world keeps answering.
 */
#include "physics_fixture.h"

namespace bf {
namespace {

class QueriesTest : public PhysicsTest {
 protected:
  // Along +z from the origin: a trigger at 2, a solid box on layer 8 at 5, a solid box at 8.
  void SetUp() override {
    // Box takes a centre, so a box 1 deep at z = 2.5 has its near face at 2. The others have
    // theirs at 5 and 8, the distances the tests expect.
    Box("zone", {0, 0, 2.5f}, {2, 2, 1}, 0, true);
    Box("layer8", {0, 0, 5.5f}, {2, 2, 1}, 8);
    Box("far", {0, 0, 8.5f}, {2, 2, 1});
  }
};

struct RayCase {
  const char* name;
  int mask;
  QueryTriggerInteraction triggers;
  // Counts only when `triggers` is UseGlobal. The first two cases set it to the opposite of their
  // explicit choice, to show that the explicit one wins.
  bool globalHitsTriggers;
  const char* expected;  // nullptr: no hit
  float distance;
};

class RayMaskTest : public QueriesTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMaskTest, RayObeysLayerMaskAndTriggerFlag) {
  const RayCase& c = GetParam();
  Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
  RaycastHit hit;
  bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
  ASSERT_EQ(found, c.expected != nullptr) << c.name;
  // A miss leaves no hit to inspect, and `expected` is null in that case.
  if (!found) return;
  EXPECT_EQ(hit.gameObject()->name(), c.expected) << c.name;
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
  // The ray starts at the origin along a unit z, so the hit point's z equals the distance.
  EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.name;
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << c.name;
}

// Every bit set but bit 8. A mask has one bit per layer, so this drops "layer8" and the ray goes
// on to "far".
constexpr int kNot8 = ~(1 << 8);
INSTANTIATE_TEST_SUITE_P(
    Cases, RayMaskTest,
    ::testing::Values(
        RayCase{"all_with_triggers", Physics::AllLayers, QueryTriggerInteraction::Collide, false, "zone", 2},
        RayCase{"all_without_triggers", Physics::AllLayers, QueryTriggerInteraction::Ignore, true, "layer8",
                5},
        RayCase{"global_on", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, true, "zone", 2},
        RayCase{"global_off", Physics::AllLayers, QueryTriggerInteraction::UseGlobal, false, "layer8", 5},
        RayCase{"mask_skips_layer8", kNot8, QueryTriggerInteraction::Ignore, true, "far", 8},
        RayCase{"only_layer9", LayerMask::GetMask(9), QueryTriggerInteraction::Collide, true, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, RaycastAllAndLinecastSeeTheSameWorld) {
  // The indexed checks below rely on the hits coming back from nearest to farthest.
  auto hits =
      Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject()->name(), "zone");
  EXPECT_EQ(hits[1].gameObject()->name(), "layer8");
  EXPECT_EQ(hits[2].gameObject()->name(), "far");
  RaycastHit hit;
  // The segment ends 0.1 short of the face at z = 5. It does cross the trigger at 2, which has to
  // be ignored for this to be false.
  EXPECT_FALSE(
      Physics::Linecast({0, 0, 0}, {0, 0, 4.9f}, hit, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_TRUE(
      Physics::Linecast({0, 0, 0}, {0, 0, 5.1f}, hit, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "layer8");
  // The default mask leaves out the "ignore raycast" layer.
  Box("ignored", {0, 0, 1}, {1, 1, 0.2f}, LayerMask::IgnoreRaycastLayer);
  // The new box spans z 0.9 to 1.1, in front of everything else, so reaching "layer8" proves that
  // the default mask passes over it.
  EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 5.1f}, hit, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "layer8");
}

TEST_F(QueriesTest, SphereCastStopsWhereTheSphereFirstTouches) {
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::AllLayers,
                                  QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject()->name(), "layer8");
  // The distance is how far the sphere's centre travels: 5 minus the radius of 0.5. The hit point
  // lies on the box face itself.
  EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
  EXPECT_NEAR(hit.point.z, 5.0f, 0.02f);
  // Passes beside the boxes (they are 2 wide) when offset far enough.
  EXPECT_FALSE(Physics::SphereCast({1.6f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100));
}

// Uses its own device rather than the QueriesTest scene, whose boxes would also fall inside the
// sphere.
TEST(Queries, OverlapSphereFindsExactlyTheCollidersInRange) {
  Device device;
  Device::Scope scope(device);
  auto ball = [](const std::string& name, Vector3 pos, bool trigger = false, bool body = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>(0.2f)->SetIsTrigger(trigger);
    if (body) go->AddComponent<Rigidbody>()->SetUseGravity(false);
    return go;
  };
  ball("near", {1, 0, 0});
  // With a radius of 0.2 this ball ends at 2.9, wholly inside the range of 3. The next one has its
  // centre outside but its surface inside, and still has to count.
  ball("inside-edge", {0, 2.7f, 0});
  ball("touching", {0, 0, -3.15f});  // surface at 2.95
  ball("outside", {3.3f, 0, 0});     // surface at 3.1
  ball("body", {0, -2, 0}, false, true);
  ball("sensor", {-1, 0, 0}, true);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name());
    return out;
  };
  // The vectors are compared in order, so the results are expected in the order the balls were
  // created.
  EXPECT_EQ(
      names(Physics::OverlapSphere({0, 0, 0}, 3.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
      (std::vector<std::string>{"near", "inside-edge", "touching", "body"}));
  EXPECT_EQ(
      names(Physics::OverlapSphere({0, 0, 0}, 3.0f, Physics::AllLayers, QueryTriggerInteraction::Collide)),
      (std::vector<std::string>{"near", "inside-edge", "touching", "body", "sensor"}));
  EXPECT_TRUE(Physics::OverlapSphere({10, 0, 0}, 1.0f).empty());
}

TEST_F(QueriesTest, BadQueriesFindNothing) {
  const float nan = std::nanf("");
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit, 100));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit, 100));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, nan));
  EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, -1.0f, {0, 0, 1}, hit, 100));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, nan).empty());
  // Too large a distance is no error, unlike the NaN above: the ray still finds a box.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kMaxDistance * 10));
}

struct ShapeCase {
  const char* name;
  Vector3 size;
  bool inWorld;
};

class DegenerateShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(DegenerateShapeTest, BadSizesAreClampedOrRefusedWithoutHarm) {
  const ShapeCase& c = GetParam();
  Ground();
  GameObject* bad = Box("bad", {0, 1, 0}, c.size);
  GameObject* ball = Ball("ball", {3, 2, 0});
  Steps(50);
  // The ray runs from y = 3 down to 0.5 and so stops above the ground at 0. Only the odd box at y
  // = 1 can answer it, which tells whether that shape was kept.
  EXPECT_EQ(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 2.5f), c.inWorld) << c.name;
  EXPECT_TRUE(bad->GetComponent<Collider>()->bounds().center.IsFinite()) << c.name;
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f) << c.name;  // the world still works
}

INSTANTIATE_TEST_SUITE_P(Sizes, DegenerateShapeTest,
                         ::testing::Values(ShapeCase{"flat", {2, 0, 2}, true},
                                           ShapeCase{"negative", {2, -1, 2}, true},
                                           ShapeCase{"nan", {std::nanf(""), 1, 1}, false},
                                           ShapeCase{"infinite", {Mathf::Infinity, 1, 1}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, NonFinitePositionKeepsTheLastSoundPose) {
  GameObject* far = GameObject::Create("probe");
  far->transform()->SetPosition({0, 0, 20});
  far->AddComponent<BoxCollider>();
  // This step lets physics take in the good pose before the NaN arrives.
  Steps(1);
  far->transform()->SetPosition({std::nanf(""), 0, 0});
  Steps(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 15}, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.gameObject(), far);
  // The probe's near face is at 19.5, so 15 + 4.5 means that it still stands at z = 20.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueriesTest, LayerMatrixStopsBodiesButKeepsQueries) {
  Box("floor9", {0, -0.5f, 20}, {4, 1, 4}, 9);
  GameObject* ball = Ball("ball", {0, 2, 20});
  // The layer is set after the collider and body exist, so the change has to reach them too.
  ball->SetLayer(10);
  Physics::IgnoreLayerCollision(9, 10);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
  Steps(40);
  // Resting on the floor would leave the ball at 0.5. In 0.8 s of free fall it drops about 3.2 m,
  // from 2 to roughly -1.2.
  EXPECT_LT(ball->transform()->position().y, -1.0f);  // fell through
  EXPECT_TRUE(Physics::Raycast({0, 5, 20}, {0, -1, 0}, 10));
}

}  // namespace
}  // namespace bf
