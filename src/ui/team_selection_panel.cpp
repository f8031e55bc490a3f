/*
 * Runs the choice of a side, from showing the panel to the join. Show either joins at once or
 * opens the panel and starts SelectionCRT, which makes the first listing after a short delay. From
 * then on Update refreshes the lists while the countdown runs, and picks the smaller team when it
 * is over. Every path ends in JoinTeam, whose `joined_` flag lets only the first call through and
 * stops Update.
 */
#include "ui/team_selection_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/net/network.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/game_window.h"
#include "ui/match_panels_kit.h"
#include "ui/team_joining_player_row.h"

namespace bf {

namespace {

void SetShown(const Ref<GameObject>& go, bool show) {
  if (GameObject* g = go.get()) g->SetActive(show);
}

// Falls back to the default size while there is no room to ask.
int RoomMaxPlayers() {
  if (const NetRoom* room = Network::room()) return room->maxPlayers;
  return MultiplayerController::DEFAULT_MAX_PLAYER_COUNT;
}

void ShowMainUI(bool show) {
  if (GameWindow* w = GameWindow::instance()) w->ShowMainUI(show);
}

}  // namespace

// Cases that return have already joined and never open the panel; cases that break go on to the
// selection below. BattleRoyalePvP does show the waiting panel, but joins without a team.
void TeamSelectionPanel::Show() {
  switch (GameController::gameType()) {
    case GameMode::PvP:
    case GameMode::Sandbox:
    case GameMode::ZombieSurvival:  // the survivors play together, with no team
      JoinTeam(TeamID::None);
      return;
    case GameMode::BattleRoyalePvP:
      SetShown(lobbyWaitingPanel, true);
      JoinTeam(TeamID::None);
      return;
    case GameMode::BattleRoyaleTeams:
      SetShown(lobbyWaitingPanel, true);
      break;
    case GameMode::TeamFight:
    case GameMode::CaptureFlag:  // the same side choice as the team fight
      break;
  }
  gameObject()->SetActive(true);
  SetShown(FullTeamA_Btn, false);
  SetShown(FullTeamB_Btn, false);
  SetShown(loading, false);
  // The buttons appear once the lists tell which team has room.
  SetShown(SelectTeamA_Btn, false);
  SetShown(SelectTeamB_Btn, false);
  ShowMainUI(false);
  ShowTimer();
  StartSequence(SelectionCRT());
}

void TeamSelectionPanel::Hide() { gameObject()->SetActive(false); }

Sequence TeamSelectionPanel::SelectionCRT() {
  co_await WaitSeconds{LIST_DELAY};
  RefreshLists();
  listed_ = true;
  if (GameController::gameType() == GameMode::BattleRoyaleTeams) {
    // Uneven teams are evened out at once. Equal ones, 0 to 0 included, leave the panel open for a
    // choice or the countdown.
    if (teamA_count != teamB_count) JoinTeam(SmallerTeam());
  } else if (RoomMaxPlayers() == 1) {
    // In a room for one, half the room rounds down to 0, so RefreshLists marks both teams full and
    // offers no button; joining here spares the player the countdown.
    JoinTeam(TeamID::TeamA);
  }
}

// The lists and the side buttons as the room stands now; with both sides manned the countdown
// runs short.
void TeamSelectionPanel::RefreshLists() {
  ListTeams();
  sinceListed_ = 0.0f;
  // Rounded down: a room for 10 gives each team 5 places, a room for 7 only 3.
  int half = static_cast<int>(std::floor(RoomMaxPlayers() * 0.5));
  SetShown(FullTeamA_Btn, teamA_count >= half);
  SetShown(FullTeamB_Btn, teamB_count >= half);
  SetShown(SelectTeamA_Btn, teamA_count < half);
  SetShown(SelectTeamB_Btn, teamB_count < half);
  // Only ever shortens the wait: 9 seconds left become 4, while 3 stay 3.
  if (teamA_count > 0 && teamB_count > 0) timeCounter = std::min(timeCounter, BOTH_SIDES_LEFT);
}

// Rebuilds both lists and recounts from zero. Players who have not chosen a team yet are left out.
// A player is counted even when the list to draw in is missing, since the counts decide which team
// is joined.
void TeamSelectionPanel::ListTeams() {
  panel_kit::ClearRows(TeamAPlayersScrollContent.get() ? TeamAPlayersScrollContent->transform() : nullptr);
  panel_kit::ClearRows(TeamBPlayersScrollContent.get() ? TeamBPlayersScrollContent->transform() : nullptr);
  teamA_count = teamB_count = 0;
  GameController* gc = GameController::instance();
  if (!gc) return;
  for (CharacterMotor* p : gc->Players) {
    if (!p || p->myTeam == TeamID::None) continue;
    bool a = p->myTeam == TeamID::TeamA;
    (a ? teamA_count : teamB_count)++;
    RectTransform* list = (a ? TeamAPlayersScrollContent : TeamBPlayersScrollContent).get();
    if (!list) continue;
    TeamJoiningPlayerRow* row = TeamJoiningPlayerRow::Create(list->transform());
    row->SetPlayerName(p->playerInfo.name);
    row->SetFragsCount(p->fragsCount);
  }
}

TeamID TeamSelectionPanel::SmallerTeam() const {
  if (teamA_count < teamB_count) return TeamID::TeamA;
  if (teamB_count < teamA_count) return TeamID::TeamB;
  // Equal teams are decided by chance, so waiting players do not all end up on one side.
  return Random::Range(0.0f, 1.0f) > 0.5f ? TeamID::TeamA : TeamID::TeamB;
}

// The countdown runs on below zero: refreshing stops at 0, the loading sign appears below -0.7 and
// the join comes below -1.3, about 13.3 seconds after the start if nothing shortens it.
void TeamSelectionPanel::Update() {
  if (joined_) return;
  timeCounter -= Time::deltaTime();
  sinceListed_ += Time::deltaTime();
  if (listed_ && sinceListed_ >= LIST_REFRESH && timeCounter > 0) RefreshLists();
  ShowTimer();
  if (timeCounter < SHOW_LOADING_AT) SetShown(loading, true);
  // Players who chose while the countdown ran count too: the lists are read again first.
  if (timeCounter < JOIN_AT) {
    ListTeams();
    JoinTeam(SmallerTeam());
  }
}

void TeamSelectionPanel::ShowTimer() {
  Text* label = timer.get();
  if (!label) return;
  if (timeCounter > 0) {
    char buf[16];
    // The fraction is cut off, so 11.9 shows as 11 and the last second as 00.
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(timeCounter));
    label->text = buf;
  } else {
    label->text = JOINING_RANDOM;
  }
}

// The flag is set before anything else, so a button press and the countdown cannot both join.
// Without a MultiplayerController the GameController is told directly that we are connected, and
// the team is not passed on.
void TeamSelectionPanel::JoinTeam(TeamID team) {
  if (joined_) return;
  joined_ = true;
  Log::Info("joining team " + EnumName(team));
  Hide();
  ShowMainUI(true);
  if (MultiplayerController* mc = MultiplayerController::instance())
    mc->JoinToTeam(team);
  else if (GameController* gc = GameController::instance())
    gc->OnCompletlyConnected();
  if (Camera* cam = Camera::main()) cam->orthographic = false;
}

}  // namespace bf
