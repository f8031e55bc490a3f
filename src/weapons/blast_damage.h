// Damage of one blast: every hit-point owner with a receiving collider inside the radius is
// hurt once, through its collider nearest to the centre (a character's body and head boxes
// count as one target).
#pragma once

#include <functional>

#include "platform/core/math.h"

namespace bf {

class Collider;

struct BlastDamage {
  Vector3 center;
  float radius = 5;
  float damage = 0;
  int fromWhom = 0;
  // Colliders for which this returns true are spared (a missile's own launcher).
  std::function<bool(const Collider&)> spare;

  // Delivers the damage; returns how many targets were hurt.
  int Apply() const;
};

}  // namespace bf
