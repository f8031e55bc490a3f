/*
 * Builds a row of mode buttons and keeps one of them marked as chosen. The buttons are created in
 * the order of the fixed mode list, and that shared index is what links a button to its mode. A
 * press runs Select, which stores the mode, repaints the row and then calls the listener.
 */
#include "ui/game_mode_selection_menu.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

const std::vector<GameMode>& GameModeSelectionMenu::Modes() {
  static const std::vector<GameMode> modes = {GameMode::PvP,
                                              GameMode::TeamFight,
                                              GameMode::CaptureFlag,
                                              GameMode::BattleRoyalePvP,
                                              GameMode::BattleRoyaleTeams,
                                              GameMode::ZombieSurvival,
                                              GameMode::Sandbox};
  return modes;
}

Button* GameModeSelectionMenu::ButtonOf(GameMode mode) const {
  const std::vector<GameMode>& modes = Modes();
  // Bounded by both lists, so a row that is not yet filled gives null instead of a read past the
  // end.
  for (size_t i = 0; i < modes.size() && i < buttons_.size(); ++i)
    if (modes[i] == mode) return buttons_[i].get();
  return nullptr;
}

void GameModeSelectionMenu::Select(GameMode mode) {
  selected_ = mode;
  const std::vector<GameMode>& modes = Modes();
  for (size_t i = 0; i < modes.size() && i < buttons_.size(); ++i)
    if (Button* b = buttons_[i].get()) menu_kit::MarkChosen(*b, modes[i] == mode);
  // Called last, so the listener already finds selected() and the marks up to date; choosing the
  // same mode again reports again.
  if (OnGameModeSelected) OnGameModeSelected(mode);
}

// Marks the initial choice without going through Select, so the listener is not called.
void GameModeSelectionMenu::Start() {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (Button* b = buttons_[i].get()) menu_kit::MarkChosen(*b, Modes()[i] == selected_);
}

GameModeSelectionMenu* BuildGameModeSelectionMenu(Transform* parent, Vector2 position, float width) {
  RectTransform* row = ui::CreateRect(parent, "GameModeSelectionMenu");
  const std::vector<GameMode>& modes = GameModeSelectionMenu::Modes();
  const float gap = 8.0f;
  // Seven modes have six gaps: at width 1120 that leaves 1072 for the buttons, about 153 each.
  const float cell = (width - gap * (modes.size() - 1)) / modes.size();
  row->anchorMin = row->anchorMax = menu_kit::CENTER;
  row->anchoredPosition = position;
  row->sizeDelta = {width, 56};
  auto* menu = row->gameObject()->AddComponent<GameModeSelectionMenu>();
  for (size_t i = 0; i < modes.size(); ++i) {
    GameMode mode = modes[i];
    float x = -width * 0.5f + cell * (i + 0.5f) + gap * i;
    Button* b = menu_kit::Pill(*menu, row->transform(), "Mode" + EnumName(mode),
                               menu_text::Get(("mode_" + EnumName(mode)).c_str()), menu_kit::CENTER, {x, 0},
                               {cell, 56}, menu_kit::UNSELECTED, [menu, mode] { menu->Select(mode); });
    if (Transform* t = b->transform()->Find("Text")) t->gameObject()->GetComponent<Text>()->fontSize = 19;
    menu->buttons_.emplace_back(b);
  }
  return menu;
}

}  // namespace bf
