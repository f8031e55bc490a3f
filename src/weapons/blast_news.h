// Word of every explosion on a device, for those above the weapons that react to it: the
// camera shakes near a blast, computer players step away from a grenade about to go off.
#pragma once

#include "platform/core/event.h"
#include "platform/core/math.h"

namespace bf {

struct BlastNews {
  // Where a blast went off and how far it reaches.
  Event<Vector3, float> Blasted;
  // A grenade was thrown and will explode around this point (its landing is not known yet).
  Event<Vector3, float> GrenadeThrown;
  // On the master client: a barrel bomb went off; the sandbox removes its unselected objects
  // within the radius (vehicles with a driver stay).
  Event<Vector3, float> SandboxBlasted;

  static BlastNews& Current();
  static void Tell(Vector3 at, float radius) { Current().Blasted.Invoke(at, radius); }
};

}  // namespace bf
