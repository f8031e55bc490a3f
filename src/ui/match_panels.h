// The match screen's panels of players and outcomes, built in code into the in-match window:
// the team choice, the live free-for-all scoreboard, the player list, the death window, the
// kick window, the four result tables and the pause window. The window reaches the team
// choice and the tables through its own seams; everything else finds them here.
#pragma once

#include <functional>

#include "platform/core/object.h"

namespace bf {

class BattleRoyalePvPFinalTable;
class CaptureFlagFinalTable;
class DeathMatchPanel;
class FinalTable;
class KickOutWindow;
class MyKillerWindow;
class PauseWindow;
class PlayersListWidget;
class TeamFightFinalTable;
class TeamSelectionPanel;

// Object names (tests find the widgets by them).
struct MatchPanelNames {
  static constexpr const char* TEAM_SELECTION = "TeamSelectionPanel";
  static constexpr const char* SELECT_TEAM_A = "SelectTeamA_Btn";
  static constexpr const char* SELECT_TEAM_B = "SelectTeamB_Btn";
  static constexpr const char* FULL_TEAM_A = "FullTeamA_Btn";
  static constexpr const char* FULL_TEAM_B = "FullTeamB_Btn";
  static constexpr const char* TEAM_TIMER = "TeamSelectionTimer";
  static constexpr const char* TEAM_LOADING = "TeamSelectionLoading";
  static constexpr const char* DEATH_MATCH = "DeathMatchPanel";
  static constexpr const char* PLAYERS_LIST = "PlayersListWidget";
  static constexpr const char* PLAYERS_BUTTON = "PlayersListButton";
  static constexpr const char* KILLER_WINDOW = "MyKillerWindow";
  static constexpr const char* KILLER_NAME = "KillerName";
  static constexpr const char* KILLED_BY = "KilledBy";
  static constexpr const char* CONTINUE = "ContinueButton";
  static constexpr const char* COUNTER = "ContinueCounter";
  static constexpr const char* KICK_WINDOW = "KickOutPanel";
  static constexpr const char* KICK_BUTTON = "KickOutButton";
  static constexpr const char* KICKED_ME = "KickedMeAlert";
  static constexpr const char* FINAL_TABLE = "FinalTable";
  static constexpr const char* TEAM_FIGHT_TABLE = "TeamFightFinalTable";
  static constexpr const char* CAPTURE_FLAG_TABLE = "CaptureFlagFinalTable";
  static constexpr const char* BATTLE_ROYALE_TABLE = "BattleRoyalePvPFinalTable";
  static constexpr const char* LOBBY_PANEL = "BattleRoyaleLobbyWaitingPanel";
  static constexpr const char* PLAY_AGAIN = "PlayAgainButton";
  static constexpr const char* MENU = "MenuButton";
  static constexpr const char* LOCK = "LockPanel";
  static constexpr const char* TOTAL_COINS = "TotalCoins";
  static constexpr const char* TOTAL_EXP = "TotalExp";
  static constexpr const char* PAUSE_WINDOW = "PauseWindow";
};

// The current device's panels (empty outside a match scene).
struct MatchPanels {
  Ref<TeamSelectionPanel> teamSelection;
  Ref<DeathMatchPanel> deathMatch;
  Ref<PlayersListWidget> playersList;
  Ref<MyKillerWindow> killerWindow;
  Ref<KickOutWindow> kickOutWindow;
  Ref<FinalTable> finalTable;
  Ref<TeamFightFinalTable> teamFightTable;
  Ref<CaptureFlagFinalTable> captureFlagTable;
  Ref<BattleRoyalePvPFinalTable> battleRoyaleTable;
  Ref<PauseWindow> pauseWindow;
  // Asks for the end-of-match advertisement once a result table unlocks; nothing until set.
  std::function<void()> requestEndOfMatchAd;

  static MatchPanels& Current();
};

// Builds the panels into the current scene's in-match window (built first when missing) and
// links them to it; nothing when the scene has them already.
void BuildMatchPanels();
// From now on every map scene the current device loads gets the panels right after it is built.
void SetupMatchPanels();

}  // namespace bf
