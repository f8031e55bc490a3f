#include "ui/team_fight_final_table.h"

#include <algorithm>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/team_player_row_final.h"

namespace bf {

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
  bool won = ours && winnerTeam == ours->myTeam;
  if (GameObject* w = winLabel.get()) w->SetActive(won);
  if (GameObject* d = defeatLabel.get()) d->SetActive(!won);
  BuildRows(ours);
  if (Text* t = teamAScoreText.get()) t->text = std::to_string(gc->teamScores.TeamAScore);
  if (Text* t = teamBScoreText.get()) t->text = std::to_string(gc->teamScores.TeamBScore);
  ScheduleShowAds(SHOW_ADS_DELAY);
  gc->ResetTeamScore();  // the master client's reset reaches everyone
}

void TeamFightFinalTable::BuildRows(CharacterMotor* ours) {
  ClearRows();
  GameController* gc = GameController::instance();
  std::vector<CharacterMotor*> players = gc->AllPlayersNotDublicated();
  std::sort(players.begin(), players.end(),
            [](const CharacterMotor* a, const CharacterMotor* b) { return a->fragsCount > b->fragsCount; });
  int totalKills = 0;
  for (CharacterMotor* p : players) totalKills += p->fragsCount;
  for (CharacterMotor* p : players) {
    RectTransform* list =
        (p->myTeam == TeamID::TeamA ? teamAPlayersScrollContent : teamBPlayersScrollContent).get();
    if (!list) continue;
    TeamPlayerRowFinal* row = TeamPlayerRowFinal::Create(list->transform());
    row->Fill(*p);
    row->SetIcon(gc->GetTemRelColor(p->myTeam));
    if (p == ours || p->IsMine()) row->Highlight();
    rows.emplace_back(row);
  }
  if (!ours) return;
  int reward = KillShareReward(ours->fragsCount, totalKills, static_cast<int>(players.size()));
  if (ours->myTeam == winnerTeam) reward += 1;
  Pay(reward, reward);
}

void TeamFightFinalTable::ClearRows() {
  World& world = Device::Current().world();
  for (const Ref<TeamPlayerRowFinal>& r : rows)
    if (TeamPlayerRowFinal* row = r.get()) {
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
