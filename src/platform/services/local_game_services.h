// Game services without a network: the profile signs in as itself under the player's name, and
// each leaderboard holds the best score of every profile on this machine, kept in one store
// that the profiles share (so two copies of the game on one computer rank against each other).
#pragma once

#include <memory>
#include <string>

#include "platform/services/game_services.h"

namespace bf {

class PreferenceStore;

class LocalGameServices : public GameServices {
 public:
  // `store` keeps the names and scores; `profile` is who signs in.
  LocalGameServices(std::string profile, std::unique_ptr<PreferenceStore> store);
  ~LocalGameServices() override;

  // The device's profile, with the store in the game's data folder.
  static std::unique_ptr<LocalGameServices> ForCurrentDevice();

  void Authenticate(const std::string& displayName, SignedIn done) override;
  bool isAuthenticated() const override { return signedIn_; }
  void ReportScore(const std::string& leaderboard, int score) override;
  void LoadScores(const std::string& leaderboard, int maxCount, ScoresLoaded done) override;

 private:
  std::string profile_;
  std::unique_ptr<PreferenceStore> store_;
  bool signedIn_ = false;
};

}  // namespace bf
