// Test stand-in for the team-selection panel: when a match asks for a team it joins the
// smaller side at once (team modes), or none.
#pragma once

#include <memory>
#include <vector>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "match/match_seams.h"
#include "match/multiplayer_controller.h"

namespace bf::test {

class SidePicker : public IGameWindow {
 public:
  bool ShowTeamSelection() override {
    MultiplayerController* mc = MultiplayerController::instance();
    GameController* gc = GameController::instance();
    if (!mc || !gc) return false;
    mc->JoinToTeam(IsTeamMode(MultiplayerController::gameType()) ? SmallerSide(*gc) : TeamID::None);
    return true;
  }

  // Installs a picker for the current device; it lives as long as the device's hooks need it.
  static void Install() {
    static thread_local std::vector<std::unique_ptr<SidePicker>> pickers;
    pickers.push_back(std::make_unique<SidePicker>());
    MatchSeams::Current().gameWindow = pickers.back().get();
  }

 private:
  static bool IsTeamMode(GameMode m) {
    return m == GameMode::TeamFight || m == GameMode::CaptureFlag || m == GameMode::BattleRoyaleTeams;
  }
  static TeamID SmallerSide(GameController& gc) {
    int a = 0, b = 0;
    for (CharacterMotor* c : gc.Players) {
      if (!c) continue;
      a += c->myTeam == TeamID::TeamA;
      b += c->myTeam == TeamID::TeamB;
    }
    return a <= b ? TeamID::TeamA : TeamID::TeamB;
  }
};

}  // namespace bf::test
