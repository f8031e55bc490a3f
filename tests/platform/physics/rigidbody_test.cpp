/*
 * Checks how a Rigidbody turns forces, torques, velocities and kinematic moves into motion, mostly
 * against values worked out by hand. Forces and torques are queued on the body and show in its
 * velocity after the next step, so the tests step between acting and reading. Gravity or drag is
 * switched off where it would blur the expected number. The last test leaves the fixture aside and
 * compares two complete runs.
 */
#include "physics_fixture.h"

namespace bf {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallsUnderGravityAndComesToRest) {
  Ground();
  GameObject* ball = Ball("ball", {0, 10, 0});
  Steps(25);  // 0.5 s
  // The formula gives 8.77. The tolerance leaves room for the small error of adding up the fall in
  // 25 separate steps.
  EXPECT_NEAR(ball->transform()->position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.5f, 0.05f);
  Steps(200);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

struct ForceCase {
  ForceMode mode;
  bool relative;
  // The four modes differ in whether mass and step time count: Force gives 10 / 2 * 0.02 = 0.1,
  // Acceleration 10 * 0.02 = 0.2, Impulse 10 / 2 = 5 and VelocityChange the full 10.
  float expectedSpeed;  // after one step, mass 2, push of 10 along the body's local or world x
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ForceModesChangeVelocityAsDocumented) {
  GameObject* ball = Ball("ball", {0, 5, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetMass(2);
  rb->SetUseGravity(false);
  ball->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // local x is world -z
  Steps(1);
  if (GetParam().relative)
    rb->AddRelativeForce({10, 0, 0}, GetParam().mode);
  else
    rb->AddForce({10, 0, 0}, GetParam().mode);
  Steps(1);
  Vector3 v = rb->velocity();
  Vector3 axis = GetParam().relative ? Vector3(0, 0, -1) : Vector3(1, 0, 0);
  EXPECT_NEAR(Vector3::Dot(v, axis), GetParam().expectedSpeed, 1e-3f);
  // What remains after removing the part along the axis must be zero, so a push in the wrong frame
  // fails even if its size is right.
  EXPECT_NEAR((v - axis * Vector3::Dot(v, axis)).magnitude(), 0.0f, 1e-3f);
  Steps(1);  // forces do not carry over to the next step
  EXPECT_NEAR(Vector3::Dot(rb->velocity(), axis), GetParam().expectedSpeed, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, false, 0.1f},
                                           ForceCase{ForceMode::Acceleration, false, 0.2f},
                                           ForceCase{ForceMode::Impulse, false, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, false, 10.0f},
                                           ForceCase{ForceMode::Impulse, true, 5.0f}));

TEST_F(RigidbodyTest, TorqueDragConstraintsAndTheSpinLimit) {
  GameObject* a = Ball("a", {0, 5, 0});
  auto* rb = a->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  // Without this the spin would decay during the step and miss the exact 3.
  rb->angularDrag = 0;
  rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 3.0f, 1e-3f);
  rb->AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  Steps(1);
  // The request adds up to 103, so the result shows the cap and not the sum.
  EXPECT_NEAR(rb->angularVelocity().magnitude(), rb->maxAngularVelocity, 1e-3f);
  rb->SetConstraints(FreezeRotation);
  // Clears the spin left from the cap test, so the check below sees only what the new torque does.
  rb->SetAngularVelocity({});
  rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
  rb->drag = 5;
  rb->SetVelocity({10, 0, 0});
  Steps(10);
  // Drag scales the speed by 1 - 5 * 0.02 = 0.9 each step, giving about 3.49 after ten. A smooth
  // exponential decay would give 3.68 and fail.
  EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 - 5 * 0.02f, 10.0f), 0.01f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsCarrierAndIsThrownWhenReleased) {
  Ground();
  GameObject* carrier = GameObject::Create("carrier");
  GameObject* crate = Box("crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f});
  crate->transform()->SetParent(carrier->transform());
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  for (int i = 0; i < 25; ++i) {
    // The last i is 24, hence the expected x of 2.4. The crate is moved only through its parent,
    // and its body has to follow.
    carrier->transform()->SetPosition({i * 0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(crate->transform()->position().x, 2.4f, 1e-4f);
  EXPECT_NEAR(crate->transform()->position().y, 2.0f, 1e-4f);  // no gravity while carried
  crate->transform()->SetParent(nullptr);
  rb->SetIsKinematic(false);
  // The throw is set by hand once the body is dynamic. At 9.6 m/s, ten steps carry it about 1.9 m
  // while gravity begins to pull it down.
  rb->SetVelocity({0, 0, 9.6f});
  Steps(10);
  EXPECT_GT(crate->transform()->position().z, 1.5f);
  EXPECT_LT(crate->transform()->position().y, 2.0f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesDynamicOnes) {
  Ground();
  GameObject* pusher = Box("pusher", {-2, 0.6f, 0}, {1, 1, 3});
  auto* rb = pusher->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  GameObject* ball = Ball("ball", {0, 0.5f, 0});
  // Moves and steps alternate, 0.04 m at a time, so the pusher travels at 2 m/s. Its underside is
  // 0.1 above the ground, and its front face ends at x = 2.5.
  for (int i = 1; i <= 100; ++i) rb->MovePosition({-2 + i * 0.04f, 0.6f, 0}), Steps(1);
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_GT(ball->transform()->position().x, 2.4f);
}

TEST_F(RigidbodyTest, SleepWakeAndBadInput) {
  Ground();
  GameObject* ball = Ball("ball", {0, 0.5f, 0});
  GameObject* other = Ball("other", {3, 3, 0});
  auto* rb = ball->GetComponent<Rigidbody>();
  Steps(5);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  rb->AddForce({0, 0, 50}, ForceMode::Impulse);
  // The push has to wake the body at once, before any step runs.
  EXPECT_FALSE(rb->IsSleeping());
  const float nan = std::nanf("");
  // These four bad values must be dropped without undoing the impulse given above, which still has
  // to carry the ball beyond z = 5.
  rb->AddForce({nan, 0, 0}, ForceMode::Impulse);
  rb->SetVelocity({0, nan, 0});
  rb->SetMass(-3);
  rb->AddTorque({0, 0, Mathf::Infinity});
  Steps(60);
  EXPECT_TRUE(ball->transform()->position().IsFinite());
  EXPECT_GT(ball->transform()->position().z, 5.0f);
  // The second ball lands normally, so the bad input did not spoil the rest of the world.
  EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.05f);
  ball->transform()->SetPosition({nan, 0, 0});  // a bad packet
  Steps(2);
  EXPECT_TRUE(rb->position().IsFinite());
}

TEST(RigidbodyDeterminism, SameInputsGiveTheSameResults) {
  // Each run has a device of its own, so nothing carries over. The positions are copied out as
  // floats, since the objects must not be used after their device is gone.
  auto run = [] {
    Device device;
    Device::Scope scope(device);
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3(20, 1, 20));
    std::vector<GameObject*> balls;
    for (int i = 0; i < 12; ++i) {
      GameObject* b = GameObject::Create("b");
      // Neighbouring balls start apart but offset by less than a diameter in x or z, so they knock
      // into each other on the way down and the order of solving contacts matters.
      b->transform()->SetPosition({(i % 3) * 0.6f, 1.0f + i * 0.7f, (i % 2) * 0.3f});
      b->AddComponent<SphereCollider>(0.4f);
      b->AddComponent<Rigidbody>();
      balls.push_back(b);
    }
    // Frames of 1/60 s do not line up with the 0.02 s step used elsewhere, so the split of frame
    // time into steps is put to the test as well.
    for (int f = 0; f < 150; ++f) device.Tick(1.0f / 60.0f);
    std::vector<float> out;
    for (GameObject* b : balls) {
      Vector3 p = b->transform()->position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // The floats are compared exactly, with no tolerance: even a difference in the last bit is a
  // failure.
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace bf
