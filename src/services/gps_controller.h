// Sign-in to the platform's game services and the experience leaderboard. One per process:
// the first created is the instance, survives scene loads and signs the player in when it
// starts; every change of the experience total is posted while signed in.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace bf {

class GPSController;

struct GPSControllerStatics {
  GPSController* instance = nullptr;
};

class GPSController : public Component {
 public:
  // The leaderboard of the players' experience totals.
  static constexpr const char* LEADERBOARD_ID = "experience";

  static GPSController* instance();

  // Signs the local player in under the player's name; logs "Login successful!", or a warning.
  void Authenticate();
  bool isSignedIn() const;
  // Opens the leaderboard screen (signing in again first when the player was renamed).
  void ShowLeaderboard();
  // Posts `score` (the experience total) to the leaderboard; ignored until signed in.
  void PostScoreToLeaderboard(int score);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string signedInName_;  // the player's name at the last sign-in
};

}  // namespace bf
