/*
 * Drives a four-wheeled box over flat ground and checks how it rests, accelerates, brakes,
 * reverses, steers and holds on a slope. The fixture builds the car, adds the wheels and steps the
 * simulation until the springs settle, so the tests start from a car at rest. They then set
 * inputs, advance physics with Steps and compare pose and speed with loose bounds. An input stays
 * in force until it is changed, so a test clears one before it tries the next.
 */
#include "platform/physics/wheel_vehicle.h"

#include "physics_fixture.h"

namespace bf {
namespace {

class WheelVehicleTest : public PhysicsTest {
 protected:
  void SetUp() override {
    Ground(400);
    car = Box("car", {0, 0.9f, 0}, {1.8f, 0.6f, 4.0f});
    car->AddComponent<Rigidbody>()->SetMass(1000);
    vehicle = car->AddComponent<WheelVehicle>();
    // Wheel indices follow this nesting: 0 and 1 are front and rear at x = -0.9, 2 and 3 the same
    // at x = 0.9. Front wheels steer; rear wheels drive and take the handbrake.
    for (float x : {-0.9f, 0.9f})
      for (float z : {1.4f, -1.4f}) {
        GameObject* mount = GameObject::Create("mount", car->transform());
        mount->transform()->SetLocalPosition({x, -0.1f, z});
        GameObject::Create("wheel", mount->transform());
        WheelSettings w;
        w.mount = mount->transform();
        w.steer = z > 0;
        w.drive = w.handbrake = z < 0;
        vehicle->AddWheel(w);
      }
    Steps(100);  // settle on the springs
  }
  Vector3 pos() const { return car->transform()->position(); }

  GameObject* car = nullptr;
  WheelVehicle* vehicle = nullptr;
};

TEST_F(WheelVehicleTest, RestsOnItsWheelsAndMovesTheWheelModels) {
  EXPECT_NEAR(vehicle->speed(), 0.0f, 0.05f);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(vehicle->IsWheelGrounded(i));
  Transform* wheel = car->transform()->GetChild(0)->GetChild(0);
  EXPECT_NEAR(wheel->position().y, 0.35f, 0.05f);  // the tyre sits on the ground
  EXPECT_GT(pos().y, 0.6f);
}

TEST_F(WheelVehicleTest, AcceleratesBrakesAndSteers) {
  vehicle->SetThrottle(1);
  Steps(150);
  float fast = vehicle->forwardSpeed();
  EXPECT_GT(fast, 6.0f);
  EXPECT_NEAR(vehicle->speedSquared(), vehicle->speed() * vehicle->speed(), 1e-3f);
  EXPECT_GT(pos().z, 5.0f);
  EXPECT_NEAR(pos().x, 0.0f, 0.2f);  // straight ahead
  vehicle->SetThrottle(0);
  vehicle->SetBrake(1);
  int frames = 0;
  while (vehicle->forwardSpeed() > 0.3f && frames < 200) Steps(1), ++frames;
  // A step is 0.02 s, so from a speed of 8 the car has one second, or 50 frames, to stop.
  EXPECT_LT(frames * 0.02f, fast / 8.0f);  // decelerates at better than 8 units/s²
  vehicle->SetBrake(0);
  float stoppedAt = pos().z;
  vehicle->SetBrake(0);
  vehicle->SetThrottle(0.6f);
  vehicle->SetSteering(1);
  Steps(150);
  EXPECT_GT(pos().x, 2.0f);  // turned right
  EXPECT_GT(pos().z, stoppedAt);
  float yaw = car->transform()->eulerAngles().y;
  EXPECT_GT(yaw, 20.0f);
  EXPECT_LT(yaw, 180.0f);
}

TEST_F(WheelVehicleTest, BrakeFromStandstillReverses) {
  vehicle->SetBrake(1);
  Steps(100);
  EXPECT_LT(vehicle->forwardSpeed(), -1.0f);
  EXPECT_TRUE(vehicle->reversing());
  EXPECT_LT(pos().z, -0.5f);
}

TEST_F(WheelVehicleTest, RestsOnItsParkingBrakeOnASlope) {
  // An 8 degree slope falling toward -z, made by tilting gravity.
  float a = 8 * Mathf::Deg2Rad;
  // Gravity keeps its length of 9.81: about 9.71 presses the car down and 1.37 pulls it toward -z.
  Physics::SetGravity({0, -9.81f * std::cos(a), -9.81f * std::sin(a)});
  vehicle->SetHandbrake(1);
  Vector3 start = pos();
  Steps(150);
  EXPECT_LT(Vector3::Distance(pos(), start), 0.15f);
  EXPECT_LT(vehicle->speed(), 0.1f);
  vehicle->SetHandbrake(0);
  Steps(100);
  EXPECT_LT(pos().z, start.z - 1.0f);  // rolls away once released
}

TEST_F(WheelVehicleTest, ReadsBackCleanInputsAndHonoursItsParts) {
  // Out-of-range inputs are clamped, so 2 reads back as 1 and -3 as -1, and NaN becomes 0 instead
  // of reaching the simulation.
  vehicle->SetInputs(2.0f, std::nanf(""), -3.0f, 0.5f);
  EXPECT_EQ(vehicle->accelInput(), 1.0f);
  EXPECT_EQ(vehicle->brakeInput(), 0.0f);
  EXPECT_EQ(vehicle->steerInput(), -1.0f);
  EXPECT_EQ(vehicle->ebrakeInput(), 0.5f);
  vehicle->SetInputs(1, 0, 0, 0);
  vehicle->motorEnabled = false;
  Steps(50);
  EXPECT_LT(vehicle->speed(), 0.1f);  // no motor, no drive
  vehicle->motorEnabled = true;
  for (int i = 0; i < vehicle->wheelCount(); ++i) vehicle->SetSuspensionEnabled(i, false);
  Steps(50);
  // The box is 0.6 high, so a centre below 0.4 means its underside is on or near the ground.
  EXPECT_LT(pos().y, 0.4f);  // the chassis sits down on the ground
  EXPECT_FALSE(vehicle->IsWheelGrounded(0));
  for (int i = 0; i < vehicle->wheelCount(); ++i) vehicle->SetSuspensionEnabled(i, true);
  vehicle->SetEnabled(false);  // the whole kit off: the chassis is a plain body
  Steps(50);
  EXPECT_FALSE(vehicle->IsWheelGrounded(0));
  vehicle->SetEnabled(true);
  // The full throttle from SetInputs is still set, so the car drives off without new input.
  Steps(100);
  EXPECT_GT(vehicle->forwardSpeed(), 2.0f);
}

}  // namespace
}  // namespace bf
