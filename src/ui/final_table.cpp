/*
 * Shows the final standings of a match ordered by kills and works out our reward. Show opens the
 * table, then hands the characters still present to TakeStandings; drawing and payment both work
 * from the resulting standings rather than from the characters.
 */
#include "ui/final_table.h"

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/ui/rect_transform.h"
#include "ui/match_panels_kit.h"
#include "ui/team_player_row_final.h"

namespace bf {

void FinalTable::Show() {
  Open();
  MakeTable();
}

void FinalTable::Hide() { Close(); }

void FinalTable::MakeTable() {
  GameController* gc = GameController::instance();
  std::vector<CharacterMotor*> players;
  if (gc)
    for (CharacterMotor* p : gc->Players)
      if (p) players.push_back(p);
  TakeStandings(players);
  ScheduleShowAds(SHOW_ADS_DELAY);
}

void FinalTable::DrawStandings() {
  RectTransform* content = scrollContent.get();
  if (!content) return;
  // Rows of an earlier drawing go first, or they would be listed twice.
  panel_kit::ClearRows(content->transform());
  GameController* gc = GameController::instance();
  for (const Standing& s : StandingsByKills()) {
    TeamPlayerRowFinal* row = TeamPlayerRowFinal::Create(content->transform());
    row->Fill(s.name, s.kills, s.assists, s.deaths, s.score);
    if (gc) row->SetIcon(gc->GetTemRelColor(s.team));
    if (s.ours) row->Highlight();
  }
}

void FinalTable::Settle() {
  std::vector<Standing> sorted = StandingsByKills();
  int totalKills = 0;
  // Everybody's kills count, ours included: 4, 3 and 1 make 8.
  for (const Standing& s : sorted) totalKills += s.kills;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (!sorted[i].ours) continue;
    // With those kills and ours the 3, the share is worked out from 3 of 8 among 3 players.
    int reward = KillShareReward(sorted[i].kills, totalKills, static_cast<int>(sorted.size()));
    // The same amount is paid as coins and as experience; the last argument is true only for the
    // top row.
    Pay(reward, reward, i == 0);
  }
}

}  // namespace bf
