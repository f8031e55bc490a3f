// `--vehicle ID`: once our character stands on the map, a catalog vehicle of that id (a car,
// bike, helicopter, plane or horse) is put beside it and our character gets in; with
// `--autoplay` the computer drives or rides it round the map's spawn points and logs the
// distance, or takes off, flies a loop, lands and logs the highest altitude reached.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {
class GameObject;
}

namespace bf::app {

class VehicleStart : public Component {
 public:
  VehicleStart(std::string vehicleId, bool autopilot)
      : vehicleId_(std::move(vehicleId)), autopilot_(autopilot) {}

  void Update() override;

 private:
  void SpawnBesideOurPlayer();
  void GetIn();
  std::string vehicleId_;
  bool autopilot_ = false;
  Ref<GameObject> car_;
  int waitFrames_ = 0;
  float runway_ = 0;
  bool seated_ = false;
};

// Whether `id` names a catalog vehicle (shop id or template name).
bool IsDrivableVehicleId(const std::string& id);

}  // namespace bf::app
