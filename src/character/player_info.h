// The record of one player in a match: name, hit points and the match counters.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace bf {

struct PlayerInfo {
  static constexpr int32_t DEFAULT_MAX_HP = 70;
  std::string name = "Player";
  float hitPoints = 0;  // set to max_hp when the character starts
  std::string playerIcon;
  int32_t max_hp = DEFAULT_MAX_HP;
  int32_t deathCount = 0;
  int32_t killAssistsCount = 0;
  int32_t score = 0;

  void AddHP(int val) {
    hitPoints = std::min(hitPoints + static_cast<float>(val), static_cast<float>(max_hp));
  }
};

}  // namespace bf
