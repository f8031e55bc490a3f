/*
 * Checks which trigger and collision callbacks reach the two objects of a pair, and how often. A
 * ContactRecorder on either object turns callbacks into lines such as "enter zone", named after
 * the other object, and the tests compare or count those lines. Recorders are added before the
 * first step, so the first contact is already logged. Scenes advance through Walk for capsules and
 * Steps for bodies.
 */
#include "physics_fixture.h"

namespace bf {
namespace {

class ContactsTest : public PhysicsTest {};

// The zone spans z 4..6; each mover crosses it once.
struct MoverCase {
  const char* name;
  bool capsule;
};

class TriggerCrossingTest : public ContactsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(TriggerCrossingTest, EnterAndExitFireOnceOnBothSides) {
  Ground();
  GameObject* zone = Box("zone", {0, 1, 5}, {4, 2, 2}, 0, true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  GameObject* mover = nullptr;
  if (GetParam().capsule) {
    CharacterController* cc = Capsule("mover", {0, 0, 0});
    mover = cc->gameObject();
    auto* moverLog = mover->AddComponent<ContactRecorder>();
    Walk(cc, {0, 0, 4}, 100);  // 8 m along z
    // The whole log is compared, so this also proves that walking on the ground gives the
    // capsule's object no collision lines. The ball does touch the ground as a body, so its branch
    // counts single lines instead.
    EXPECT_EQ(moverLog->log, (std::vector<std::string>{"enter zone", "exit zone"}));
  } else {
    mover = Ball("mover", {0, 0.5f, 0});
    auto* moverLog = mover->AddComponent<ContactRecorder>();
    mover->GetComponent<Rigidbody>()->SetVelocity({0, 0, 6});
    Steps(100);
    // Past 7 the ball of radius 0.5 has its back at 6.5 or more, clear of the zone's far side at
    // 6, so the exit is due.
    EXPECT_GT(mover->transform()->position().z, 7.0f);
    EXPECT_EQ(moverLog->Count("enter zone"), 1);
    EXPECT_EQ(moverLog->Count("exit zone"), 1);
  }
  EXPECT_EQ(zoneLog->Count("enter mover"), 1);
  EXPECT_EQ(zoneLog->Count("exit mover"), 1);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerCrossingTest,
                         ::testing::Values(MoverCase{"capsule", true}, MoverCase{"body", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, StaticCollidersInsideATriggerSendNothing) {
  GameObject* zone = Box("zone", {0, 0, 0}, {4, 4, 4}, 0, true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  // Neither box has a Rigidbody, so the full overlap of the two must stay silent.
  Box("crate", {0, 0, 0}, {1, 1, 1});
  Steps(5);
  EXPECT_TRUE(zoneLog->log.empty());
}

TEST_F(ContactsTest, DisablingEitherSideSendsTheExit) {
  Ground();
  GameObject* zone = Box("zone", {0, 1, 0}, {4, 2, 4}, 0, true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  CharacterController* cc = Capsule("player", {0, 0, 0});
  auto* playerLog = cc->gameObject()->AddComponent<ContactRecorder>();
  Walk(cc, {}, 3);
  ASSERT_EQ(playerLog->Count("enter zone"), 1);

  zone->GetComponent<BoxCollider>()->SetEnabled(false);  // the trigger's collider goes
  // The exit has to arrive inside SetEnabled itself, as no step runs before these checks. The new
  // entry after enabling again is looked for only after two more frames.
  EXPECT_EQ(playerLog->Count("exit zone"), 1);
  EXPECT_EQ(zoneLog->Count("exit player"), 1);
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  Walk(cc, {}, 2);
  EXPECT_EQ(playerLog->Count("enter zone"), 2);

  cc->gameObject()->SetActive(false);  // the mover's object goes
  EXPECT_EQ(zoneLog->Count("exit player"), 2);
  Walk(cc, {}, 2);
  // The count of 2 is the first entry plus the one after the collider came back. Walk still calls
  // Move on the inactive capsule here, and that must not add a third.
  EXPECT_EQ(zoneLog->Count("enter player"), 2);  // no new entry while inactive
}

TEST_F(ContactsTest, CollisionEnterCarriesContactAndImpactVelocity) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  GameObject* ball = Ball("ball", {0, 3.5f, 0});
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  // The ball's lowest point starts 3 m up, so it lands after about 0.78 s, or 39 steps, at about
  // 7.67 m/s. The remaining steps show that resting adds no second hit.
  Steps(60);
  ASSERT_EQ(ballLog->Count("hit ground"), 1);
  EXPECT_EQ(groundLog->Count("hit ball"), 1);
  const Collision& c = ballLog->last;
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 0.05f);  // from the ground toward the ball
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 3.0f), 0.8f);  // the ground comes up at the ball
  // The field describes the other party: the ground has no Rigidbody, while the ground's own
  // record below names the ball's.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(groundLog->last.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(groundLog->last.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
}

TEST_F(ContactsTest, CollisionExitFiresOnceOnBothSidesWhenTheyPart) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  GameObject* ball = Ball("ball", {0, 0.6f, 0});
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  Steps(30);
  ASSERT_EQ(ballLog->Count("hit ground"), 1);
  EXPECT_EQ(ballLog->Count("left ground"), 0);  // resting on it is still touching
  // After 20 steps (0.4 s) gravity has taken only about 3.9 of the 8 m/s, so the ball is still
  // rising and cannot land again.
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
  Steps(20);
  EXPECT_EQ(ballLog->Count("left ground"), 1);
  EXPECT_EQ(groundLog->Count("left ball"), 1);
  // The recorder fills `last` on enter only, so this is still the record of the landing.
  EXPECT_EQ(ballLog->last.gameObject(), ground);
}

TEST_F(ContactsTest, IgnoredPairsPassThroughEachOther) {
  Ground();
  GameObject* shelf = Box("shelf", {0, 2, 0}, {4, 0.2f, 4});
  auto* shelfLog = shelf->AddComponent<ContactRecorder>();
  GameObject* ball = Ball("ball", {0, 4, 0});
  GameObject* other = Ball("other", {3, 4, 0});
  Box("shelf2", {3, 2, 0}, {2, 0.2f, 2});
  Physics::IgnoreCollision(ball->GetComponent<Collider>(), shelf->GetComponent<Collider>());
  // The arguments are swapped on purpose: an ignored pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreCollision(shelf->GetComponent<Collider>(), ball->GetComponent<Collider>()));
  CharacterController* cc = Capsule("walker", {-5, 0, -6});
  GameObject* wall = Box("wall", {-3, 1, -6}, {0.5f, 2, 4});
  Physics::IgnoreCollision(cc, wall->GetComponent<Collider>());
  // These 75 frames move the walker 6 m, from x = -5 to about 1, where the wall would have held it
  // near -3.75. They also give both balls 1.5 s to fall, and the drop to the ground takes about
  // 0.85 s.
  Walk(cc, {4, 0, 0}, 75);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);   // fell through the shelf onto the ground
  EXPECT_NEAR(other->transform()->position().y, 2.6f, 0.05f);  // the other ball rests on its shelf
  EXPECT_EQ(shelfLog->Count("hit ball"), 0);
  EXPECT_GT(cc->transform()->position().x, 0.5f);  // walked through the wall
}

}  // namespace
}  // namespace bf
