// Keeps aircraft over the map: past its edge there is no ground below (the scenery out there is
// only looks), and an aircraft that flies out is turned back toward the middle of the map and
// not let down into the void.
#pragma once

#include "platform/core/math.h"

namespace bf {

class FlightModel;

struct FlightBounds {
  static constexpr float NO_GROUND = 400.0f;  // no ground this far below: off the map
  static constexpr float PUSH_BACK = 14.0f;   // units/s² toward the middle for a rotorcraft
  // A plane turns wide: it may fly this far from the middle before it is turned back.
  static constexpr float PLANE_RANGE = 320.0f;

  // The level direction back to the middle of the map when `flight` is off the map and at
  // least `range` from its middle, else zero.
  static Vector3 WayBack(const FlightModel& flight, float range = 0);
};

}  // namespace bf
