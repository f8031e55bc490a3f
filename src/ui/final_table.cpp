#include "ui/final_table.h"

#include <algorithm>

#include "character/character_motor.h"
#include "data/storage_controller.h"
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
  RectTransform* content = scrollContent.get();
  if (content) panel_kit::ClearRows(content->transform());
  GameController* gc = GameController::instance();
  if (!gc) return;
  std::vector<CharacterMotor*> players;
  for (CharacterMotor* p : gc->Players)
    if (p) players.push_back(p);
  std::sort(players.begin(), players.end(),
            [](const CharacterMotor* a, const CharacterMotor* b) { return a->fragsCount > b->fragsCount; });
  int totalKills = 0;
  for (CharacterMotor* p : players) totalKills += p->fragsCount;
  int count = static_cast<int>(players.size());
  for (size_t i = 0; i < players.size(); ++i) {
    CharacterMotor* p = players[i];
    TeamPlayerRowFinal* row = content ? TeamPlayerRowFinal::Create(content->transform()) : nullptr;
    if (row) {
      row->Fill(*p);
      row->SetIcon(gc->GetTemRelColor(p->myTeam));
    }
    if (!p->IsMine()) continue;
    if (row) row->Highlight();
    int reward = KillShareReward(p->fragsCount, totalKills, count);
    Pay(reward, reward, i == 0);
  }
  ScheduleShowAds(SHOW_ADS_DELAY);
}

}  // namespace bf
