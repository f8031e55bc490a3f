// The record of one player in a match: name, hit points and the match counters.
#pragma once

#include <cstdint>
#include <string>

namespace bf {

struct PlayerInfo {
  static constexpr int32_t DEFAULT_MAX_HP = 100;
  std::string name = "Player";
  float hitPoints = DEFAULT_MAX_HP;
  int32_t max_hp = DEFAULT_MAX_HP;
  int32_t deathCount = 0;
  int32_t killAssistsCount = 0;
  int32_t score = 0;
};

}  // namespace bf
