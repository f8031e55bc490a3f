// How a computer player gets through zombie survival: it keeps with the other survivors
// instead of wandering off alone, and steps back out of a crowd of zombies before it is
// bitten to pieces, shooting as it goes.
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace bf {

class CharacterMotor;

struct BotSurvival {
  static constexpr float GROUP_SPREAD = 3.5f;  // metres around the others' centre it walks to
  static constexpr float SWARM_RADIUS = 6.0f;  // zombies this close count as a crowd ...
  static constexpr int SWARM_COUNT = 3;        // ... when there are this many
  static constexpr float BITE_RADIUS = 2.8f;   // one this close is reason enough to step back

  // Zombie survival is being played.
  static bool Active();
  // The middle of the other living survivors, or nothing when it is the last one.
  static std::optional<Vector3> GroupPoint(const CharacterMotor& me);
  static constexpr float HEARING = 5.0f;  // a zombie this close is noticed even behind it

  // The chest of the nearest living zombie within `within` metres of `at`.
  static std::optional<Vector3> NearestZombie(Vector3 at, float within);
  // A flat unit direction away from the zombies crowding `at`, or zero when nothing crowds it.
  static Vector3 Escape(Vector3 at);
};

}  // namespace bf
