// Catalog descriptors of vehicles: id, name and speed limit; cars add power, wheel model and
// width.
#pragma once

#include <string>

#include "data/game_types.h"

namespace bf {

struct VehicleInfo {
  std::string id;
  std::string name;
  float maxSpeed = 0;  // units per second
  float MaxSpeedSqr() const { return maxSpeed * maxSpeed; }
};

struct CarInfo : VehicleInfo {
  float power = 0;
  std::string playerName;
  float wheelWidth = 0;
  WheelType wheelType = WheelType::Wheel1;
};

}  // namespace bf
