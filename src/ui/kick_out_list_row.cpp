/*
 * Builds one row with a number, a name and a kick button, and leaves the button without a handler,
 * so whoever creates the row must subscribe to kickButton for a press to do anything.
 */
#include "ui/kick_out_list_row.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"

namespace bf {

void KickOutListRow::SetIndex(int index) {
  if (Text* t = indexText.get()) t->text = std::to_string(index);
}

void KickOutListRow::SetPlayerName(const std::string& name) {
  if (Text* t = playerNameText.get()) t->text = name;
}

KickOutListRow* KickOutListRow::Create(Transform* parent) {
  Image* bg = panel_kit::Row(parent, "KickOutListRow");
  bg->rectTransform()->sizeDelta = {0, 48};
  auto* row = bg->gameObject()->AddComponent<KickOutListRow>();
  row->indexText.Reset(panel_kit::Cell(bg->transform(), "Index", 0.0f, 0.12f));
  // The cells divide the width by fractions: in a row of 800 the number has 0 to 96 and the name
  // 96 to 560.
  row->playerNameText.Reset(panel_kit::Cell(bg->transform(), "PlayerName", 0.12f, 0.7f, true));
  Button* kick = panel_kit::PillButton(bg->transform(), "KickButton", menu_text::Get("panel_kick"),
                                       {0.85f, 0.5f}, {}, {110, 38}, ui::style::Red);
  row->kickButton.Reset(kick);
  return row;
}

}  // namespace bf
