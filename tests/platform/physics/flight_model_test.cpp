// The flight model on a body: a rotorcraft hovers, flies, climbs and turns at its set speeds and
// stays level; a wing holds its height over stall speed and sinks under it, banks into turns,
// and leaves the ground at full throttle; a kinematic body is left alone.
#include "platform/physics/flight_model.h"

#include <cmath>

#include "physics_fixture.h"
#include "platform/core/transform.h"

namespace bf {
namespace {

// Matches the 0.02 s that Steps ticks per frame, so step counts below can be written as seconds.
constexpr int STEPS_PER_SECOND = 50;

// Builds aircraft with neutral controls for the tests, which set the stick, throttle or starting
// velocity themselves before stepping.
class FlightModelTest : public PhysicsTest {
 protected:
  FlightModel* Aircraft(FlightKind kind, Vector3 at) {
    GameObject* go = GameObject::Create(kind == FlightKind::Rotor ? "heli" : "plane");
    go->transform()->SetPosition(at);
    // The box is 1 high and raised by half of that, so its underside is level with the object's
    // origin. A start height of 0.05 therefore means 5 cm of clearance.
    go->AddComponent<BoxCollider>(Vector3{1.2f, 1.0f, 5.0f}, Vector3{0, 0.5f, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(900);
    rb->angularDrag = 0.3f;
    rb->SetFriction(0.02f);
    auto* f = go->AddComponent<FlightModel>();
    f->kind = kind;
    return f;
  }
  float Yaw(FlightModel* f) { return f->transform()->eulerAngles().y; }
};

TEST_F(FlightModelTest, RotorcraftHoversFliesClimbsAndTurnsAtItsSetSpeeds) {
  struct Case {
    const char* name;
    float forward, turn, lift;
    // flatSpeed is the length of the horizontal movement and has no sign, which is why full back
    // expects 5 just as full forward does.
    float flatSpeed, verticalSpeed, yawRate;  // per second, after settling
  };
  const Case cases[] = {
      {"no input: hangs where it is", 0, 0, 0, 0, 0, 0},
      {"full forward: level at 5", 1, 0, 0, 5, 0, 0},
      {"full back", -1, 0, 0, 5, 0, 0},
      {"engine up: climbs at 5", 0, 0, 1, 0, 5, 0},
      {"engine down: sinks at 5", 0, 0, -1, 0, -5, 0},
      {"forward and up at once", 1, 0, 1, 5, 5, 0},
      {"stick right: 100 degrees a second", 0, 1, 0, 0, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlightModel* heli = Aircraft(FlightKind::Rotor, {0, 100, 0});
    heli->forward = c.forward, heli->turn = c.turn, heli->lift = c.lift;
    // Two seconds pass before measuring so that the run-up to the set speed is left out. The
    // following second then gives distances that equal speeds.
    Steps(2 * STEPS_PER_SECOND);
    Vector3 from = heli->transform()->position();
    float yawFrom = Yaw(heli);
    Steps(STEPS_PER_SECOND);
    Vector3 moved = heli->transform()->position() - from;
    EXPECT_NEAR(Vector3(moved.x, 0, moved.z).magnitude(), c.flatSpeed, 0.1f);
    EXPECT_NEAR(moved.y, c.verticalSpeed, 0.1f);
    // DeltaAngle takes the shortest signed way round, so a yaw that wraps from 350 to 90 still
    // counts as 100 degrees.
    EXPECT_NEAR(Mathf::DeltaAngle(yawFrom, Yaw(heli)), c.yawRate, 2.0f);
    EXPECT_NEAR(heli->transform()->up().y, 1.0f, 1e-3f);  // always level
    // Each case spawns at the same point, so the old aircraft is destroyed and a step run before
    // the next one is built.
    device.world().Destroy(heli->gameObject());
    Steps(1);
  }
}

TEST_F(FlightModelTest, RotorcraftStaysLevelWhenKnockedAndDropsOnceItsRotorStops) {
  FlightModel* heli = Aircraft(FlightKind::Rotor, {0, 30, 0});
  Steps(1);
  // An impulse about both x and z would tip the body in pitch and roll at once. One second later
  // it must be level and still within 0.1 m of its height.
  heli->body()->AddTorque({4000, 0, 4000}, ForceMode::Impulse);
  Steps(STEPS_PER_SECOND);
  EXPECT_NEAR(heli->transform()->up().y, 1.0f, 1e-3f);
  EXPECT_NEAR(heli->transform()->position().y, 30.0f, 0.1f);
  // Only the flight component goes off; the body stays under gravity and falls about 4.9 m in the
  // second, from 30 to roughly 25.
  heli->SetEnabled(false);
  Steps(STEPS_PER_SECOND);
  EXPECT_LT(heli->transform()->position().y, 27.0f);
}

TEST_F(FlightModelTest, WingHoldsItsHeightOverStallSpeedAndSinksUnderIt) {
  struct Case {
    const char* name;
    // Speeds are given relative to the wing's own stall speed, so the cases keep their meaning if
    // that setting is tuned.
    float speedShare;  // of the stall speed
    float throttle;
    float minRise, maxRise;  // height change over two seconds
  };
  const Case cases[] = {
      {"well under stall: falls", 0.5f, 0, -100, -4},
      {"just under stall: sinks", 0.9f, 0, -100, -0.5f},
      {"over stall at cruise throttle: holds", 1.6f, 0.6f, -0.5f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlightModel* plane = Aircraft(FlightKind::FixedWing, {0, 200, 0});
    plane->throttle = c.throttle;
    plane->body()->SetVelocity(Vector3::forward() * (plane->wing.stallSpeed * c.speedShare));
    Steps(2 * STEPS_PER_SECOND);
    float rise = plane->transform()->position().y - 200;
    EXPECT_GT(rise, c.minRise);
    EXPECT_LT(rise, c.maxRise);
    device.world().Destroy(plane->gameObject());
    Steps(1);
  }
  EXPECT_FLOAT_EQ(FlightModel::LiftShare(0, WingSettings{}), 0.0f);
  EXPECT_FLOAT_EQ(FlightModel::LiftShare(16, WingSettings{}), 1.0f);
  // The share jumps at the threshold instead of fading: with default settings it is full at 16 and
  // already under half at 15.9.
  EXPECT_LT(FlightModel::LiftShare(15.9f, WingSettings{}), 0.5f);  // the stall: half the lift gone
}

TEST_F(FlightModelTest, WingBanksIntoATurnAndLiftsItsNose) {
  FlightModel* plane = Aircraft(FlightKind::FixedWing, {0, 200, 0});
  plane->throttle = 0.7f;
  plane->body()->SetVelocity(Vector3::forward() * 28);
  plane->roll = 1;
  // Integer division gives 16 steps, or 0.32 s of full roll. The bound of -0.3 below corresponds
  // to a bank of about 17 degrees.
  Steps(STEPS_PER_SECOND / 3);
  EXPECT_LT(plane->transform()->right().y, -0.3f);  // right wing down
  plane->roll = 0;
  Steps(2 * STEPS_PER_SECOND);
  // Yaw starts at 0, and DeltaAngle makes a right turn positive and a left turn negative, so a
  // turn the wrong way fails the check.
  float turned = Mathf::DeltaAngle(0, Yaw(plane));
  EXPECT_GT(turned, 20.0f);                                 // to the right
  EXPECT_NEAR(plane->transform()->right().y, 0.0f, 0.15f);  // the wings came back level
  EXPECT_GT(plane->transform()->position().y, 195.0f);

  plane->pitch = 1;
  // The turn may have changed the height, so the climb is measured from here and not from 200.
  float before = plane->transform()->position().y;
  Steps(STEPS_PER_SECOND);
  EXPECT_GT(plane->transform()->forward().y, 0.3f);
  EXPECT_GT(plane->transform()->position().y, before + 3);
}

TEST_F(FlightModelTest, WingLeavesTheRunwayAtFullThrottleAndBrakesWithItClosed) {
  Ground(600);
  FlightModel* plane = Aircraft(FlightKind::FixedWing, {0, 0.05f, -250});
  // Full throttle and the stick held back, as a new pilot would: the nose lifts near flying
  // speed.
  plane->throttle = 1;
  plane->pitch = 1;
  float liftedAt = -1;
  // Gives up after 20 seconds; liftedAt then keeps its -1 and the ASSERT below fails. Otherwise it
  // holds the distance from the start at z = -250 to the point 1 m above the ground.
  for (int i = 0; i < 20 * STEPS_PER_SECOND && liftedAt < 0; ++i) {
    Steps(1);
    if (plane->altitudeOverGround() > 1.0f) liftedAt = plane->transform()->position().z + 250;
  }
  ASSERT_GT(liftedAt, 0.0f);
  EXPECT_LT(liftedAt, 60.0f);

  // The first plane is still being simulated, so this one rolls in its own lane at x = 10. Its
  // throttle is never set, and it must lose at least 9.5 of its 10 m/s in three seconds.
  FlightModel* rolling = Aircraft(FlightKind::FixedWing, {10, 0.05f, 0});
  rolling->body()->SetVelocity(Vector3::forward() * 10);
  Steps(3 * STEPS_PER_SECOND);
  EXPECT_LT(rolling->body()->velocity().magnitude(), 0.5f);
  EXPECT_TRUE(rolling->grounded());
}

TEST_F(FlightModelTest, KinematicBodyIsLeftAlone) {
  FlightModel* heli = Aircraft(FlightKind::Rotor, {0, 10, 0});
  heli->body()->SetIsKinematic(true);
  // Full lift would raise a dynamic rotorcraft by about 5 m a second, so an unchanged height shows
  // that the model skipped the body.
  heli->lift = 1;
  Steps(STEPS_PER_SECOND);
  EXPECT_FLOAT_EQ(heli->transform()->position().y, 10.0f);
}

}  // namespace
}  // namespace bf
