// The car's own rules on its owner's device: sleeping when nobody drives, the parking brakes,
// the speed limit, the seat told twice, running over other players, and the propeller car's
// propeller turning only while it is driven.
#include "vehicles/vehicle_fixture.h"

#include "vehicles/plane_car_controller.h"
#include "vehicles/rotate_objest.h"

#include "vehicles/vehicles_seams.h"

namespace bf::test {
namespace {

class CarRulesTest : public VehicleTest {
 protected:
  void SetUp() override {
    a = &Player("a", GameMode::PvP);
    b = &Player("b", GameMode::PvP);
    ASSERT_TRUE(Match({a, b}));
  }
  WheelVehicle* Kit(int id) { return Car(*a, id)->vp.get(); }
  Device* a = nullptr;
  Device* b = nullptr;
};

TEST_F(CarRulesTest, EmptyCarSleepsAfterStartAndAfterItsDriverLeaves) {
  // The placed cars sleep on their resting box 2 s after the map woke.
  sim.Run(2 * FPS);
  EXPECT_FALSE(Car(*a, SPORT_CAR)->physicsEnabled());
  EXPECT_TRUE(Car(*a, SPORT_CAR)->underCollider->enabled());
  CarController* fresh = sim.On(*a, [&] {
    GameObject* go = Network::Instantiate("CarJeep", {0, 1, 40}, Quaternion::identity());
    return go->GetComponent<CarController>();
  });
  sim.Run(5);
  EXPECT_TRUE(fresh->physicsEnabled());
  sim.Run(2 * FPS);
  EXPECT_FALSE(fresh->physicsEnabled());

  ASSERT_TRUE(GetIn(*a, SPORT_CAR));
  EXPECT_TRUE(Car(*a, SPORT_CAR)->physicsEnabled());
  GetOut(*a);
  sim.Run(3 * FPS);
  EXPECT_TRUE(Car(*a, SPORT_CAR)->physicsEnabled());
  sim.Run(FPS + 10);
  EXPECT_FALSE(Car(*a, SPORT_CAR)->physicsEnabled());
}

TEST_F(CarRulesTest, ParkingBrakesSpeedLimitAndTheSeatToldTwice) {
  ASSERT_TRUE(GetIn(*a, SPORT_CAR));
  CarController* car = Car(*a, SPORT_CAR);
  // Let go of both pedals: the resting parking brake; an empty car gets the stronger one.
  Pedals(*a, 0);
  sim.Run(3);
  EXPECT_FLOAT_EQ(Kit(SPORT_CAR)->ebrakeInput(), CarInputController::REST_PARKING_BRAKE);
  Pedals(*a, 1);
  sim.Run(3);
  EXPECT_FLOAT_EQ(Kit(SPORT_CAR)->ebrakeInput(), 0.0f);
  Pedals(*a, 0, 0, true);
  sim.Run(3);
  EXPECT_FLOAT_EQ(Kit(SPORT_CAR)->ebrakeInput(), 1.0f);

  // Faster than the catalog's limit (downhill, say): cut back to it along the way it goes.
  sim.On(*a, [&] {
    Vector3 fast = car->transform()->forward() * (car->carInfo.maxSpeed * 2) + Vector3{0, -3, 0};
    car->body()->SetVelocity(fast);
    car->FixedUpdate();
    EXPECT_NEAR(car->body()->velocity().magnitude(), car->carInfo.maxSpeed, 1e-3f);
    EXPECT_NEAR(Vector3::Dot(car->body()->velocity().normalized(), fast.normalized()), 1.0f, 1e-4f);
  });

  // The other device hears of the driver twice (the character's call and the car's): one seat.
  CarController* onB = Car(*b, SPORT_CAR);
  sim.On(*b, [&] { onB->OnPlayerSitMeRPC(Ours(*a)->ViewId()); });
  EXPECT_TRUE(onB->isBusyByPlayer);
  EXPECT_EQ(onB->myDriver.get(), CharacterOf(*b, *a));

  GetOut(*a);
  sim.Run(3);
  EXPECT_FLOAT_EQ(Kit(SPORT_CAR)->ebrakeInput(), CarController::IDLE_PARKING_BRAKE);
}

// The get-in button as the window would show it.
struct GetInButton : IVehicleWindow {
  bool shown = false;
  void ShowGetInCarBtn(bool show) override { shown = show; }
};

TEST_F(CarRulesTest, SensorOffersAFreeSeatAndTheVehicleTouchedLastIsKept) {
  GetInButton button;
  sim.On(*a, [&] { VehiclesSeams::Current().window = &button; });
  CarController* bike = Car(*a, SPORT_BIKE);
  auto walkTo = [&](Vector3 at) {
    sim.On(*a, [&] { Ours(*a)->transform()->SetPosition(at); });
    sim.Run(5);
  };
  Vector3 bikeAt = PosOf(*a, SPORT_BIKE);
  walkTo(bikeAt + Vector3{1.2f, 0.1f, 0});
  EXPECT_TRUE(button.shown);
  EXPECT_EQ(Ours(*a)->myCar, bike);
  walkTo(bikeAt + Vector3{30, 0.1f, 0});
  EXPECT_FALSE(button.shown);
  EXPECT_EQ(Ours(*a)->myCar, bike);  // kept, but out of reach for getting in
  EXPECT_EQ(sim.On(*a, [&] { return Vehicle::EnterableFor(Ours(*a)); }), nullptr);

  // A wreck offers nothing.
  sim.On(*a, [&] {
    bike->_hp = 0;
    Ours(*a)->myCar = nullptr;
  });
  walkTo(bikeAt + Vector3{1.2f, 0.1f, 0});
  EXPECT_FALSE(button.shown);
  EXPECT_EQ(Ours(*a)->myCar, nullptr);
  sim.On(*a, [&] { VehiclesSeams::Current().window = nullptr; });
}

// Drives A's car at `speed` into where B's character stands (as A sees it) for a second.
float RamAt(CarRulesTest& t, sim::SimHarness& sim, Device& a, Device& b, CarController* car, float speed) {
  CharacterMotor* victim = t.CharacterOf(a, b);
  Vector3 at = sim.On(a, [&] { return victim->transform()->position(); });
  float hpBefore = sim.On(b, [&] { return t.Ours(b)->HP(); });
  sim.On(a, [&] {
    car->transform()->SetPositionAndRotation(at + Vector3{0, 0.3f, -4}, Quaternion::identity());
    car->body()->SetVelocity({0, 0, speed});
  });
  for (int i = 0; i < FPS; ++i) {
    sim.On(a, [&] {
      Vector3 v = car->body()->velocity();
      car->body()->SetVelocity({0, v.y, speed});
    });
    sim.Step();
  }
  sim.Run(20);
  return hpBefore - sim.On(b, [&] { return t.Ours(b)->HP(); });
}

TEST_F(CarRulesTest, RamsAnotherPlayerOnceAboveTwoUnitsASecond) {
  ASSERT_TRUE(GetIn(*a, SPORT_CAR));
  CarController* car = Car(*a, SPORT_CAR);
  // B stands on the open street ahead of the car.
  sim.On(*b, [&] { Ours(*b)->transform()->SetPosition({-18, 0.1f, 40}); });
  sim.Run(30);
  EXPECT_EQ(RamAt(*this, sim, *a, *b, car, 1.9f), 0.0f);
  EXPECT_EQ(car->rammedCount(), 0);
  EXPECT_EQ(RamAt(*this, sim, *a, *b, car, 2.5f), CarController::RAM_DAMAGE);
  EXPECT_EQ(car->rammedCount(), 1);
  EXPECT_EQ(RamAt(*this, sim, *a, *b, car, 2.5f), 0.0f);  // once per car and player
}

TEST_F(CarRulesTest, PropellerCarDrivesAndTurnsItsPropellerOnlyWhileDriven) {
  int id = sim.On(*a, [&] {
    GameObject* go = Network::Instantiate("CarPropeller", {0, 1, 40}, Quaternion::identity());
    return go ? go->GetComponent<NetworkView>()->viewID() : 0;
  });
  ASSERT_NE(id, 0);
  sim.Run(FPS);
  auto* car = VehicleOf<PlaneCarController>(*a, id);
  ASSERT_NE(car, nullptr);
  ASSERT_NE(car->rotor.get(), nullptr);
  EXPECT_FALSE(car->rotor->enabled());
  ASSERT_TRUE(GetIn(*a, id));
  for (Device* d : {a, b}) EXPECT_TRUE(VehicleOf<PlaneCarController>(*d, id)->rotor->enabled());
  Vector3 start = PosOf(*a, id);
  Pedals(*a, 1);
  sim.Run(2 * FPS);
  Pedals(*a, 0);
  EXPECT_GT((PosOf(*a, id) - start).magnitude(), 8.0f);
  GetOut(*a);
  for (Device* d : {a, b}) EXPECT_FALSE(VehicleOf<PlaneCarController>(*d, id)->rotor->enabled());
}

}  // namespace
}  // namespace bf::test
