/*
 * Shows the result of a team fight from the GameController's team scores and players. ShowTable
 * settles the winner first, because Settle compares our team with `winnerTeam` for the bonus, then
 * takes the standings that DrawStandings and Settle read. The team scores are reset last, once
 * they have been shown.
 */
#include "ui/team_fight_final_table.h"

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/team_player_row_final.h"

namespace bf {

// With 3 to 3 TeamB wins, and with 5 to 0 TeamA does. At 0 to 0, which is also what the scores
// read after ShowTable's own reset, the earlier winner stands, so showing the table again does not
// change the result.
TeamID TeamFightFinalTable::Winner(int teamAScore, int teamBScore, TeamID previous) {
  if (teamAScore <= 0 && teamBScore <= 0) return previous;
  return teamAScore > teamBScore ? TeamID::TeamA : TeamID::TeamB;
}

void TeamFightFinalTable::ShowTable() {
  Open();
  GameController* gc = GameController::instance();
  if (!gc) return;
  CharacterMotor* ours = gc->OurPlayer;
  winnerTeam = Winner(gc->teamScores.TeamAScore, gc->teamScores.TeamBScore, winnerTeam);
  // Without a character of our own this counts as a defeat.
  bool won = ours && winnerTeam == ours->myTeam;
  if (GameObject* w = winLabel.get()) w->SetActive(won);
  if (GameObject* d = defeatLabel.get()) d->SetActive(!won);
  if (Text* t = teamAScoreText.get()) t->text = std::to_string(gc->teamScores.TeamAScore);
  if (Text* t = teamBScoreText.get()) t->text = std::to_string(gc->teamScores.TeamBScore);
  TakeStandings(gc->AllPlayersNotDublicated());
  ScheduleShowAds(SHOW_ADS_DELAY);
  gc->ResetTeamScore();  // the master client's reset reaches everyone
}

void TeamFightFinalTable::DrawStandings() {
  ClearRows();
  GameController* gc = GameController::instance();
  for (const Standing& s : StandingsByKills()) {
    // Any team other than TeamA lands in TeamB's list.
    RectTransform* list =
        (s.team == TeamID::TeamA ? teamAPlayersScrollContent : teamBPlayersScrollContent).get();
    if (!list) continue;
    TeamPlayerRowFinal* row = TeamPlayerRowFinal::Create(list->transform());
    row->Fill(s.name, s.kills, s.assists, s.deaths, s.score);
    if (gc) row->SetIcon(gc->GetTemRelColor(s.team));
    if (s.ours) row->Highlight();
    rows.emplace_back(row);
  }
}

// Our kills are weighed against the kills of both teams together, ours included. If
// KillShareReward gives 3 and our side won, 4 coins and 4 experience are paid. Without a standing
// of our own nothing is paid.
void TeamFightFinalTable::Settle() {
  int totalKills = 0;
  const Standing* ours = nullptr;
  for (const Standing& s : standings()) {
    totalKills += s.kills;
    if (s.ours) ours = &s;
  }
  if (!ours) return;
  int reward = KillShareReward(ours->kills, totalKills, static_cast<int>(standings().size()));
  if (ours->team == winnerTeam) reward += 1;
  Pay(reward, reward);
}

void TeamFightFinalTable::ClearRows() {
  World& world = Device::Current().world();
  for (const Ref<TeamPlayerRowFinal>& r : rows)
    if (TeamPlayerRowFinal* row = r.get()) {
      // Hidden first, so the old row is out of view no matter when Destroy removes it.
      row->gameObject()->SetActive(false);
      world.Destroy(row->gameObject());
    }
  rows.clear();
}

void TeamFightFinalTable::HideTable() { Close(); }

void TeamFightFinalTable::OnLoadMenu() {
  if (GameController* gc = GameController::instance()) gc->GoToMainMenu();
}

}  // namespace bf
