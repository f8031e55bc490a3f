/*
 * Yields a unit vector toward the world origin with its height removed; within one unit of the
 * origin the direction counts as zero.
 */
#include "vehicles/flight_bounds.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/physics/flight_model.h"

namespace bf {

Vector3 FlightBounds::WayBack(const FlightModel& flight, float range) {
  Vector3 back = -flight.transform()->position();
  back.y = 0;
  if (back.magnitude() < std::max(range, 1.0f)) return {};
  if (flight.altitudeOverGround(NO_GROUND) < NO_GROUND) return {};
  return back.normalized();
}

}  // namespace bf
