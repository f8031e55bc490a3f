// The mounts' own rules on one device, on flat ground: a plane leaves the runway within its
// template's distance and is never faster than its limit; a helicopter flies at its set speeds;
// a horse turns as much every second at any frame rate, the other way when backing up, and
// stands still in its animation when it barely moves.
#include <gtest/gtest.h>

#include <cmath>

#include "character/character_motor.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/flight_model.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/helicopter_controller.h"
#include "vehicles/horse_controller.h"
#include "vehicles/plane_controller.h"
#include "vehicles/vehicle_templates.h"

namespace bf::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

class MountRulesTest : public ::testing::Test {
 protected:
  MountRulesTest() {
    RegisterVehicleTemplates();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>(Vector3{1000, 1, 1000});
  }
  template <class T>
  T* Spawn(const char* templateName, Vector3 at, float yaw = 0) {
    GameObject* go = ObjectTemplates::Instantiate(templateName, at, Quaternion::Euler(0, yaw, 0));
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Somebody in the seat (a character of its own, so that the seat is not taken as abandoned).
  void Seat(Vehicle& v) {
    v.myDriver.Reset(GameObject::Create("Rider")->AddComponent<CharacterMotor>());
    v.isBusyByPlayer = true;
  }
  void Seconds(float s, float frame = FRAME) {
    for (int i = 0, n = static_cast<int>(std::lround(s / frame)); i < n; ++i) device.Tick(frame);
  }
  Device device;
  Device::Scope scope{device};
};

TEST_F(MountRulesTest, PlanesLeaveTheRunwayWithinTheirDistanceAndKeepUnderTheirSpeedLimit) {
  for (const char* name : {"PlaneProp", "PlaneJet"}) {
    SCOPED_TRACE(name);
    auto* plane = Spawn<PlaneController>(name, {0, 0.05f, -400});
    ASSERT_NE(plane, nullptr);
    Seconds(0.5f);
    // Our pilot: engine up held (the throttle opens), the stick back.
    Seat(*plane);
    plane->SetAccel(-1);
    plane->SetDelta({0, 1});
    float liftedAt = -1;
    for (int i = 0; i < 20 * 60 && liftedAt < 0; ++i) {
      device.Tick(FRAME);
      if (plane->flight()->altitudeOverGround() > 1.5f) liftedAt = plane->transform()->position().z + 400;
    }
    ASSERT_GT(liftedAt, 0.0f);
    EXPECT_LT(liftedAt, plane->takeoffDistance);
    EXPECT_FLOAT_EQ(plane->throttle(), 1.0f);

    // Diving at full throttle, whatever the flight model does: never over the limit.
    plane->SetDelta({0, -1});
    float fastest = 0;
    for (int i = 0; i < 4 * 60; ++i) {
      device.Tick(FRAME);
      fastest = std::max(fastest, plane->rb->velocity().magnitude());
    }
    EXPECT_LE(fastest, plane->maxSpeed + 0.01f);
    device.world().Destroy(plane->gameObject());
    device.Tick(FRAME);
  }
}

TEST_F(MountRulesTest, HelicopterFliesAtItsSetSpeedsAndHoldsItsHeight) {
  auto* heli = Spawn<HelicopterController>("HeliMini", {0, 0.2f, 0});
  ASSERT_NE(heli, nullptr);
  Seconds(0.5f);
  heli->OnPlayerSitMeRPC(0);
  Seat(*heli);  // the rotor starts (no player view: the physics stay as they are)
  ASSERT_TRUE(heli->engineOn());
  heli->SetLiftForce(1);
  Seconds(2);

  float climbFrom = heli->transform()->position().y;
  Seconds(1);
  EXPECT_NEAR(heli->transform()->position().y - climbFrom, heli->vertSpeed, 0.2f);
  heli->SetLiftForce(0);
  heli->SetDelta({0, 1});
  Seconds(2);
  Vector3 from = heli->transform()->position();
  Seconds(1);
  Vector3 moved = heli->transform()->position() - from;
  EXPECT_NEAR(std::hypot(moved.x, moved.z), heli->horizSpeed, 0.3f);
  EXPECT_NEAR(moved.y, 0.0f, 0.05f);
}

TEST_F(MountRulesTest, HorseTurnsPerSecondAtEveryFrameRateAndTheOtherWayBackingUp) {
  struct Case {
    const char* name;
    float accel, steer, frame;
    float turn;  // degrees after one second (+ right)
  };
  const float rate = HorseController().maxRotationSpeed;
  const Case cases[] = {
      {"right held at 30 fps", 0, 1, 1.0f / 30, rate},
      {"right held at 144 fps", 0, 1, 1.0f / 144, rate},
      {"galloping, left held", 1, -1, FRAME, -rate},
      {"backing up, right held: turns left", -1, 1, FRAME, -rate},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* horse = Spawn<HorseController>("BrownHorse", {x += 30, 0, 0});
    ASSERT_NE(horse, nullptr);
    Seconds(0.3f);
    float from = horse->transform()->eulerAngles().y;
    horse->SetAccel(c.accel);
    horse->SetSteer(c.steer);
    Seconds(1, c.frame);
    EXPECT_NEAR(Mathf::DeltaAngle(from, horse->transform()->eulerAngles().y), c.turn, 3.0f);
  }
}

TEST_F(MountRulesTest, HorseStandsInItsAnimationWhenItBarelyMovesInAFrame) {
  auto* horse = Spawn<HorseController>("BrownHorse", {0, 0, 0});
  ASSERT_NE(horse, nullptr);
  Seconds(0.3f);
  for (auto [step, running] : {std::pair{0.0f, false}, {0.019f, false}, {0.022f, true}, {0.2f, true}}) {
    SCOPED_TRACE(step);
    horse->prevPos = horse->transform()->position() - Vector3{step, 0, 0};
    horse->UpdateSpeed();
    EXPECT_EQ(horse->currentSpeed >= HorseController::IDLE_BELOW, running);
  }
}

}  // namespace
}  // namespace bf::test
