// The platform's game services as the game sees them: signing the player in, posting scores
// and reading a leaderboard. One provider per device; the local one (the profile signs in as
// itself, leaderboards kept on this machine) unless another is installed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bf {

struct LeaderboardScore {
  int rank = 0;  // 1 for the best
  std::string playerId;
  std::string playerName;
  int score = 0;
  bool isLocalPlayer = false;
};

class GameServices {
 public:
  // `error` says why when `ok` is false.
  using SignedIn = std::function<void(bool ok, const std::string& error)>;
  using ScoresLoaded = std::function<void(bool ok, const std::vector<LeaderboardScore>& scores)>;

  virtual ~GameServices() = default;

  // The current device's provider: the local one until another is installed.
  static GameServices& Current();
  static void Install(std::unique_ptr<GameServices> services);

  // Signs the player in under `displayName`; `done` is called once, on the main loop.
  virtual void Authenticate(const std::string& displayName, SignedIn done) = 0;
  virtual bool isAuthenticated() const = 0;
  // Keeps the player's best score on `leaderboard`; ignored until signed in.
  virtual void ReportScore(const std::string& leaderboard, int score) = 0;
  // The best `maxCount` scores, best first, the signed-in player's own row marked.
  virtual void LoadScores(const std::string& leaderboard, int maxCount, ScoresLoaded done) = 0;
};

}  // namespace bf
