// What a computer player's mode asks of it beyond fighting. Capture the flag: fetch the enemy
// flag, carry it home (running and shooting, never stopping to duel), chase whoever carries
// ours, bring our dropped flag back, and, for some, guard our flag. Battle royale: wait in the
// lobby, then break loot boxes, pick up what they held and hunt the others to the last, keeping
// inside the safe zone (running for it, shooting on the way, when it closes in on them).
#pragma once

#include <optional>

#include "platform/core/math.h"

namespace bf {

class CharacterMotor;

struct BotObjective {
  enum class Kind { None, Hold, Carry, Fetch, Chase, Return, Guard, Loot, Pickup, Hunt, Zone };
  static constexpr float GUARD_RADIUS = 6.0f;
  static constexpr float LOOT_REACH = 2.2f;    // metres from a crate it shoots it from
  static constexpr float LOOT_SEARCH = 45.0f;  // metres it walks for a crate or a pickup
  // It plans for the safe zone this many seconds ahead, and keeps this share of its radius
  // between itself and the edge.
  static constexpr float ZONE_LOOKAHEAD = 8.0f;
  static constexpr float ZONE_KEEP_IN = 0.85f;

  Kind kind = Kind::None;
  Vector3 goal;
  // A point to shoot at though nobody is there (a loot box).
  std::optional<Vector3> shootAt;

  // Goes on even with an enemy in sight (the fight then happens on the way): the flags do not
  // wait for a duel to end.
  bool urgent() const {
    return kind == Kind::Carry || kind == Kind::Hold || kind == Kind::Fetch || kind == Kind::Return ||
           kind == Kind::Chase || kind == Kind::Zone;
  }
  bool moves() const { return kind != Kind::None && kind != Kind::Hold; }

  // Whatever the current mode wants of `me`; `guardian` picks the flag's guards.
  // `loot`: it may go for crates (off for a while after one would not break).
  static BotObjective For(const CharacterMotor& me, bool guardian, bool loot = true);
  static BotObjective ForCaptureFlag(const CharacterMotor& me, bool guardian);
  static BotObjective ForBattleRoyale(const CharacterMotor& me, bool loot = true);
};

const char* BotObjectiveName(BotObjective::Kind kind);

}  // namespace bf
