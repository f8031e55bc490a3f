// Where the vehicles reach the modules above them on this device: the in-match window (the
// get-in button, the team tag over an occupied vehicle) and the camera switcher (our driver
// thrown out of a wreck). Each registers itself when it exists; a null entry is skipped.
#pragma once

namespace bf {

class Vehicle;

// The in-match window as the vehicles see it.
class IVehicleWindow {
 public:
  virtual ~IVehicleWindow() = default;
  virtual void ShowGetInCarBtn(bool /*show*/) {}
  // The floating side tag over a vehicle someone else drives.
  virtual void CreateCarTeamIndicator(Vehicle& /*car*/) {}
  virtual void RemoveCarTeamIndicator(Vehicle& /*car*/) {}
};

// The camera switcher as the vehicles see it.
class IVehicleCameras {
 public:
  virtual ~IVehicleCameras() = default;
  virtual void GetOutFromCar() {}
};

struct VehiclesSeams {
  IVehicleWindow* window = nullptr;
  IVehicleCameras* cameras = nullptr;

  static VehiclesSeams& Current();
};

}  // namespace bf
