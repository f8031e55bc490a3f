#include "ui/player_deathmatch_list_item.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/match_panels_kit.h"

namespace bf {

void PlayerDeathmatchListItem::SetPlayerName(const std::string& name) {
  if (Text* t = playerName.get()) t->text = name;
}

void PlayerDeathmatchListItem::SetScore(int value) {
  if (Text* t = score.get()) t->text = std::to_string(value);
}

void PlayerDeathmatchListItem::Highlight() { panel_kit::Highlight(background.get(), highlightColor, {}); }

PlayerDeathmatchListItem* PlayerDeathmatchListItem::Create(Transform* parent) {
  Image* bg = panel_kit::Row(parent, "PlayerDeathmatchListItem");
  bg->rectTransform()->sizeDelta = {0, 30};
  auto* row = bg->gameObject()->AddComponent<PlayerDeathmatchListItem>();
  row->background.Reset(bg);
  row->highlightColor = panel_kit::ROW_OWN;
  row->playerName.Reset(panel_kit::Cell(bg->transform(), "PlayerName", 0.0f, 0.72f, true));
  row->score.Reset(panel_kit::Cell(bg->transform(), "Score", 0.72f, 1.0f));
  for (Text* t : {row->playerName.get(), row->score.get()}) t->fontSize = 18.0f;
  return row;
}

}  // namespace bf
