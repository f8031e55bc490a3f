/*
 * Lists the saved worlds and turns a chosen one into a room. Start and OnShow both call BuildList,
 * which makes a row for each title the saving manager returns and binds the row's two buttons to
 * that title. RemoveGame deletes a world and rebuilds the list. LoadGame reads a world, finds its
 * map, puts it in GameConfigData and has the join overlay create the room in the chosen mode.
 */
#include "ui/load_saved_game_screen.h"

#include <algorithm>
#include <cctype>

#include "data/game_config_data.h"
#include "match/multiplayer_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "saves/game_saving_manager.h"
#include "ui/game_mode_selection_menu.h"
#include "ui/game_type_select_screen.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_join_overlay.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace menu_kit;

// Both names are lowered before they are compared, so a scene name that differs only in case still
// finds its map; an unknown one gives nullopt.
std::optional<MapID> MapNamed(const std::string& sceneName) {
  auto lower = [](std::string s) {
    // tolower is undefined for negative values other than EOF, so the parameter is an unsigned
    // char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  for (const auto& [map, name] : EnumNames<MapID>::values)
    if (lower(std::string(name)) == lower(sceneName)) return map;
  return std::nullopt;
}

}  // namespace

void LoadSavedGameScreen::Start() {
  if (GameModeSelectionMenu* menu = gameModeSelectionMenu.get()) {
    menu->OnGameModeSelected = [this](GameMode chosen) { GameModeSelected(chosen); };
    menu->Select(mode);
  }
  BuildList();
}

void LoadSavedGameScreen::OnShow() {
  BaseScreen::OnShow();
  if (message) message->text = "";
  BuildList();
}

void LoadSavedGameScreen::GameModeSelected(GameMode chosen) { mode = chosen; }

void LoadSavedGameScreen::BuildList() {
  Transform* list = container ? container->transform() : nullptr;
  if (!list) return;
  // The click handlers are registered with this page as their owner, so they are taken off the old
  // buttons before the rows are cleared.
  for (auto& row : rows)
    if (GameObject* r = row.get())
      for (Button* b : r->GetComponentsInChildren<Button>(true)) b->onClick.UnsubscribeOwner(this);
  panel_kit::ClearRows(list);
  rows.clear();
  std::vector<std::string> titles = GameSavingManager::GetSavedGamesList();
  for (const std::string& title : titles) {
    Image* row = panel_kit::Row(list, "SavedGameRow");
    row->rectTransform()->sizeDelta.y = 56;
    Text* name = panel_kit::Cell(row->transform(), "Title", 0.02f, 0.62f, true);
    name->text = title;
    Button* open = panel_kit::PillButton(row->transform(), "OpenButton", menu_text::Get("open_saved_game"),
                                         {1, 0.5f}, {-205, 0}, {150, 44}, ui::style::Green);
    // The handler keeps its own copy of the title, since the local list of titles ends with this
    // call.
    open->onClick.Subscribe(this, [this, title] { LoadGame(title); });
    Button* remove =
        panel_kit::PillButton(row->transform(), "DeleteButton", menu_text::Get("delete_saved_game"),
                              {1, 0.5f}, {-70, 0}, {110, 44}, ui::style::Red);
    remove->onClick.Subscribe(this, [this, title] { RemoveGame(title); });
    rows.emplace_back(row->gameObject());
  }
  if (emptyNote) emptyNote->gameObject()->SetActive(titles.empty());
}

void LoadSavedGameScreen::RemoveGame(const std::string& title) {
  Log::Info("remove saved game " + title);
  GameSavingManager::RemoveGame(title);
  // After a press on Delete, title refers to the copy held by that button's handler, which
  // BuildList unsubscribes. Do not use it past this point.
  BuildList();
}

bool LoadSavedGameScreen::LoadGame(const std::string& title) {
  MenuJoinOverlay* overlay = MenuJoinOverlay::Find();
  // Checked before anything is read or stored, so a second press cannot replace the world of a
  // join under way.
  if (overlay && overlay->busy()) return false;
  SavedGameRead read = GameSavingManager::GetSavedGame(title);
  std::optional<MapID> map = read.ok() ? MapNamed(read.game->sceneName) : std::nullopt;
  if (!read.ok() || !map) {
    // The log gets the exact reason, a failed read or an unknown map; the page shows one general
    // text for both.
    std::string why = read.ok() ? "its map \"" + read.game->sceneName + "\" is not in this game" : read.error;
    Log::Warn("saved game \"" + title + "\": " + why);
    if (message) message->text = menu_text::Get("saved_game_unreadable");
    return false;
  }
  Log::Info("sceneName = " + read.game->sceneName);
  // Stored before the overlay is asked for a room, and only after both checks, so a world that
  // fails to open leaves the previous savedGame in place.
  GameConfigData::Current().savedGame = *read.game;
  if (!overlay) return true;
  std::string room = GameTypeSelectScreen::RoomNameFor(title);
  overlay->Enter(mode, map,
                 [room](MultiplayerController& rooms) { rooms.CreateRoom(room, MAX_PLAYERS, true); });
  return true;
}

LoadSavedGameScreen* BuildLoadSavedGameScreen(Transform* canvas) {
  auto* s = TitledPage<LoadSavedGameScreen>(canvas, "LoadSavedGameScreen", "saved_games");
  Transform* page = s->transform();
  Transform* card = Card(page, "SavedGamesCard", {0, -40}, {900, 520})->transform();
  s->gameModeSelectionMenu.Reset(BuildGameModeSelectionMenu(card, {0, 220}, 860));
  s->container.Reset(panel_kit::List(card, "SavedGamesList", CENTER, {0, -30}, {860, 360}));
  Text* empty =
      panel_kit::Label(card, "EmptyNote", menu_text::Get("no_saved_games"), 24, CENTER, {0, -20}, {760, 90});
  empty->wrap = true;
  s->emptyNote.Reset(empty);
  Text* message = panel_kit::Label(card, "Message", "", 20, BOTTOM, {0, 26}, {860, 40});
  message->color = WARNING;
  message->wrap = true;
  s->message.Reset(message);
  return s;
}

}  // namespace bf
