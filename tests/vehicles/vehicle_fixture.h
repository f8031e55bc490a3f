// Cars over the in-memory service: devices play on Cyberpunk, whose placed cars are live scene
// vehicles (the sport car 200, the sport bike 201, the stock car 202 on every device).
#pragma once

#include "character/net_fixture.h"

#include "data/data_model.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_vehicle.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_input_controller.h"
#include "vehicles/vehicle_templates.h"

namespace bf::test {

constexpr int SPORT_CAR = FIRST_SCENE_VEHICLE_ID;
constexpr int SPORT_BIKE = FIRST_SCENE_VEHICLE_ID + 1;
constexpr int STOCK_CAR = FIRST_SCENE_VEHICLE_ID + 2;

class VehicleTest : public NetCharacterTest {
 public:
  using NetCharacterTest::NetCharacterTest;

  // The vehicle of view `id` on `d` as kind T (null when gone or of another kind).
  template <class T = Vehicle>
  T* VehicleOf(Device& d, int id) {
    return sim.On(d, [&]() -> T* {
      NetworkView* v = Network::GetView(id);
      return v ? v->GetComponent<T>() : nullptr;
    });
  }
  CarController* Car(Device& d, int id) {
    return sim.On(d, [&]() -> CarController* {
      NetworkView* v = Network::GetView(id);
      return v ? v->GetComponent<CarController>() : nullptr;
    });
  }
  int OwnerOf(Device& d, int id) {
    return sim.On(d, [&] {
      NetworkView* v = Network::GetView(id);
      return v ? v->owner().actorNumber : -1;
    });
  }
  int Actor(Device& d) { return sim.ClientOf(d).localActor(); }
  Vector3 PosOf(Device& d, int id) {
    Vehicle* car = VehicleOf(d, id);
    return car ? sim.On(d, [&] { return car->transform()->position(); }) : Vector3{};
  }
  // Our character of `d` stands beside the vehicle and presses get-in; false when refused.
  bool GetIn(Device& d, int id) {
    Vehicle* car = VehicleOf(d, id);
    if (!car) return false;
    sim.On(d, [&] {
      Transform* t = car->transform();
      Ours(d)->transform()->SetPosition(t->position() - t->right() * 2.5f + Vector3::up() * 0.2f);
    });
    sim.Run(30);  // the others see us standing there
    bool ok = sim.On(d, [&] {
      CharacterMotor* me = Ours(d);
      me->myCar = car;
      Vehicle* enterable = Vehicle::EnterableFor(me);
      if (enterable) me->OnEnterCar(enterable->ViewId());
      return enterable != nullptr;
    });
    sim.Run(20);
    return ok;
  }
  void GetOut(Device& d) {
    sim.On(d, [&] { Ours(d)->OnLeaveCar(Ours(d)->mySittingCarViewId); });
    sim.Run(10);
  }
  void Pedals(Device& d, float throttle, float steer = 0, bool handBrake = false) {
    sim.On(d, [&] { CarInputController::instance()->SetDriverInputs(throttle, 0, steer, handBrake); });
  }
};

}  // namespace bf::test
