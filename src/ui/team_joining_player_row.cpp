/*
 * Builds one row of the team-selection panel and fills its two labels; TeamSelectionPanel creates
 * these rows afresh at each listing and sets name and frags right after.
 */
#include "ui/team_joining_player_row.h"

#include "data/computer_player_name.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/match_panels_kit.h"

namespace bf {

void TeamJoiningPlayerRow::SetPlayerName(const std::string& name) {
  if (Text* t = playerName.get()) t->text = NameWithComputerMark(name);
}

void TeamJoiningPlayerRow::SetFragsCount(int frags) {
  if (Text* t = fragsCount.get()) t->text = std::to_string(frags);
}

// The name takes the first 0.8 of the row and the frags the rest; the cells share that edge, so
// move both together.
TeamJoiningPlayerRow* TeamJoiningPlayerRow::Create(Transform* parent) {
  Image* bg = panel_kit::Row(parent, "TeamJoiningPlayerRow");
  auto* row = bg->gameObject()->AddComponent<TeamJoiningPlayerRow>();
  row->playerName.Reset(panel_kit::Cell(bg->transform(), "PlayerName", 0.0f, 0.8f, true));
  row->fragsCount.Reset(panel_kit::Cell(bg->transform(), "FragsCount", 0.8f, 1.0f));
  return row;
}

}  // namespace bf
