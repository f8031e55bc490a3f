// Where the services reach the interface above them: the leaderboard screen the game-services
// controller opens. The menu installs it when it builds its pages; until then the request is
// only logged.
#pragma once

namespace bf {

class ILeaderboardView {
 public:
  virtual ~ILeaderboardView() = default;
  virtual void ShowLeaderboard() = 0;
};

struct ServicesSeams {
  ILeaderboardView* leaderboard = nullptr;

  // The current device's links.
  static ServicesSeams& Current();
};

}  // namespace bf
