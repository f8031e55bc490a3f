// The two team scores of a team fight, kept in step across devices.
#pragma once

#include <cstdint>

namespace bf {

struct TeamsScores {
  int32_t TeamAScore = 0;
  int32_t TeamBScore = 0;
  bool operator==(const TeamsScores&) const = default;
};

}  // namespace bf
