/*
 * Builds a player list row from a background and two cells, wired before Create returns, with
 * setters that skip a missing cell.
 */
#include "ui/players_row_item.h"

#include "data/computer_player_name.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/match_panels_kit.h"

namespace bf {

void PlayersRowItem::SetPlayerName(const std::string& name) {
  if (Text* t = playerName.get()) t->text = NameWithComputerMark(name);
}

void PlayersRowItem::SetScore(int value) {
  if (Text* t = score.get()) t->text = std::to_string(value);
}

void PlayersRowItem::Highlight() { panel_kit::Highlight(background.get(), highlightColor, {}); }

PlayersRowItem* PlayersRowItem::Create(Transform* parent) {
  Image* bg = panel_kit::Row(parent, "PlayersRowItem");
  auto* row = bg->gameObject()->AddComponent<PlayersRowItem>();
  row->background.Reset(bg);
  // Replaces the field's default colour, so rows made here are highlighted in the kit's own-row
  // colour.
  row->highlightColor = panel_kit::ROW_OWN;
  // The name ends where the score begins, at 0.75; change both bounds together.
  row->playerName.Reset(panel_kit::Cell(bg->transform(), "PlayerName", 0.0f, 0.75f, true));
  row->score.Reset(panel_kit::Cell(bg->transform(), "Score", 0.75f, 1.0f));
  return row;
}

}  // namespace bf
