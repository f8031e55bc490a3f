// A car with a propeller on its nose that turns while someone drives it.
#pragma once

#include "platform/core/object.h"
#include "vehicles/car_controller.h"

namespace bf {

class RotateObjest;

class PlaneCarController : public CarController {
 public:
  Ref<RotateObjest> rotor;

  void Start() override;
  void OnPlayerSitMeRPC(int playerViewId) override;
  void OnPlayerLeaveMeRPC() override;
};

}  // namespace bf
