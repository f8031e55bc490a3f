// The plain match values that every subsystem may read: the mode of the current room and the
// characters' global scale. One per device.
#pragma once

#include "data/game_types.h"

namespace bf {

struct MatchState {
  // The room's mode (the multiplayer controller assigns it when a room is chosen or joined).
  GameMode gameType = GameMode::PvP;
  // The scale of every character of the match.
  float globalScaleKoeff = 1.0f;

  static MatchState& Current();
};

}  // namespace bf
