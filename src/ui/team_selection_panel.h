// The side choice at the start of a match: the players already in each team, a button per
// team that still has room, and a countdown that joins the smaller team by itself. Modes
// without teams join at once; the battle royale shows its waiting panel first.
#pragma once

#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "ui/hud_seams.h"

namespace bf {

class GameObject;
class RectTransform;
class Text;

class TeamSelectionPanel : public Component, public ITeamSelectionPanel {
 public:
  static constexpr float COUNTDOWN = 12.0f;
  static constexpr float LIST_DELAY = 0.9f;
  static constexpr float SHOW_LOADING_AT = -0.7f;
  static constexpr float JOIN_AT = -1.3f;
  static constexpr float LIST_REFRESH = 0.5f;     // the lists follow the others' choices
  static constexpr float BOTH_SIDES_LEFT = 4.0f;  // seconds left once both sides have players
  static constexpr const char* JOINING_RANDOM = "Joining random...";

  Ref<RectTransform> TeamAPlayersScrollContent, TeamBPlayersScrollContent;
  Ref<GameObject> SelectTeamA_Btn, SelectTeamB_Btn;
  Ref<GameObject> FullTeamA_Btn, FullTeamB_Btn;
  Ref<Text> timer;
  float timeCounter = COUNTDOWN;
  Ref<GameObject> loading;
  Ref<GameObject> lobbyWaitingPanel;
  int teamA_count = 0, teamB_count = 0;

  // What the mode asks for: a join without a team at once, or the selection.
  void Show() override;
  void Hide() override;
  void JoinToTeam_A() { JoinTeam(TeamID::TeamA); }
  void JoinToTeam_B() { JoinTeam(TeamID::TeamB); }
  // Hides the panel and brings the main interface back; the rooms controller then starts our
  // character's creation.
  void JoinTeam(TeamID team);
  bool joined() const { return joined_; }

  void Update() override;

 private:
  Sequence SelectionCRT();
  void ListTeams();
  void ShowTimer();
  TeamID SmallerTeam() const;

  bool joined_ = false;
  bool listed_ = false;
  float sinceListed_ = 0.0f;
  void RefreshLists();
};

}  // namespace bf
