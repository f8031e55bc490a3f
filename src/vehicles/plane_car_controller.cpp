/*
 * Stops the rotor before the base car's start and leave handling and starts it after the base's
 * sitting call; a car without a rotor gets the base behaviour alone.
 */
#include "vehicles/plane_car_controller.h"

#include "vehicles/rotate_objest.h"

namespace bf {

void PlaneCarController::Start() {
  if (RotateObjest* r = rotor.get()) r->Stop();
  CarController::Start();
}

void PlaneCarController::OnPlayerSitMeRPC(int playerViewId) {
  CarController::OnPlayerSitMeRPC(playerViewId);
  if (RotateObjest* r = rotor.get()) r->StartRotating();
}

void PlaneCarController::OnPlayerLeaveMeRPC() {
  if (RotateObjest* r = rotor.get()) r->Stop();
  CarController::OnPlayerLeaveMeRPC();
}

}  // namespace bf
