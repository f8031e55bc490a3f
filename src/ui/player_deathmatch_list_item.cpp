/*
 * Builds a scoreboard row from a background and two text cells, and wires the references before
 * returning it, so the setters work at once. Each setter skips a cell that is missing.
 */
#include "ui/player_deathmatch_list_item.h"

#include "data/computer_player_name.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/hud_style.h"
#include "ui/match_panels_kit.h"

namespace bf {

void PlayerDeathmatchListItem::SetPlayerName(const std::string& name) {
  if (Text* t = playerName.get()) t->text = NameWithComputerMark(name);
}

void PlayerDeathmatchListItem::SetScore(int value) {
  if (Text* t = score.get()) t->text = std::to_string(value);
}

void PlayerDeathmatchListItem::Highlight() { panel_kit::Highlight(background.get(), highlightColor, {}); }

// A slim dark row with white outlined text, readable over the map like the other counters;
// our own row is amber.
PlayerDeathmatchListItem* PlayerDeathmatchListItem::Create(Transform* parent) {
  Image* bg = panel_kit::Row(parent, "PlayerDeathmatchListItem");
  bg->rectTransform()->sizeDelta = {0, ROW_HEIGHT};
  bg->color = ROW_COLOR;
  bg->cornerRadius = 8.0f;
  auto* row = bg->gameObject()->AddComponent<PlayerDeathmatchListItem>();
  row->background.Reset(bg);
  row->highlightColor = OWN_ROW_COLOR;
  // The two cells meet at 0.76, so moving one bound means moving the other, or they overlap or
  // leave a gap.
  row->playerName.Reset(panel_kit::Cell(bg->transform(), "PlayerName", 0.0f, 0.76f, true));
  row->score.Reset(panel_kit::Cell(bg->transform(), "Score", 0.76f, 1.0f));
  // Runs after both cells are wired, because the loop dereferences them without a check.
  for (Text* t : {row->playerName.get(), row->score.get()}) {
    hud_style::Outlined(*t, 1.5f);
    t->fontSize = 15.0f;
  }
  return row;
}

}  // namespace bf
