/*
 * Runs the create-game page, from building its widgets to handing the finished choice to the join
 * overlay. The mode and the map are kept through the multiplayer controller, not in the screen,
 * and are read from there when needed. OnShow selects the current mode in the mode menu, whose
 * report comes back as GameModeSelected and rebuilds the map buttons. Create then gathers title,
 * password and player count and passes them on inside a callback.
 */
#include "ui/game_type_select_screen.h"

#include <algorithm>

#include "data/data_model.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/input/utf8.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/game_mode_selection_menu.h"
#include "ui/map_item_button.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_join_overlay.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace menu_kit;

constexpr int MAP_COLUMNS = 4;
constexpr Vector2 MAP_CELL{250, 66};

// Gives a reference, so assigning to the call changes the choice itself. With no multiplayer
// controller it falls back to one static value, shared by all callers, which starts at TamroHouse.
MapID& SelectedMap() {
  static MapID none = MapID::TamroHouse;
  MultiplayerController* rooms = MultiplayerController::instance();
  return rooms ? rooms->selectedMapID : none;
}

void BuildOptionsRow(GameTypeSelectScreen& s, Transform* t) {
  Caption(t, "PlayersCaption", "players", CENTER, {-400, -62}, {220, 30});
  s.minusButton.Reset(Pill(s, t, "MinusButton", "-", CENTER, {-480, -105}, {64, 56}, QUIET,
                           [&s] { s.MinusUpPlayersCount(); }));
  s.playersCountLabel.Reset(
      panel_kit::Label(t, "PlayersCount", "", 36, CENTER, {-400, -105}, {90, 56}, true));
  s.plusButton.Reset(
      Pill(s, t, "PlusButton", "+", CENTER, {-320, -105}, {64, 56}, QUIET, [&s] { s.PlusUpPlayersCount(); }));
  Caption(t, "TitleCaption", "game_title", CENTER, {-80, -62}, {300, 30});
  s.gameTitleInput.Reset(Field(t, "GameTitleInput", "title_hint", CENTER, {-80, -105}, {300, 56}));
  Caption(t, "PasswordCaption", "password", CENTER, {250, -62}, {300, 30});
  InputField* pass = Field(t, "PasswordInput", "password_hint", CENTER, {250, -105}, {300, 56});
  pass->contentType = InputField::ContentType::Password;
  s.passwordInput.Reset(pass);
}

}  // namespace

std::string GameTypeSelectScreen::RoomNameFor(const std::string& title) {
  if (title.empty()) return "Game" + std::to_string(Random::Range(1, 9999));
  return utf8::Prefix(title, MAX_TITLE_LETTERS);
}

void GameTypeSelectScreen::GameModeSelected(GameMode mode) {
  MultiplayerController::gameType() = mode;
  BuildMapList();
}

void GameTypeSelectScreen::BuildMapList() {
  // The button objects are destroyed before the list is cleared, because this list is how the
  // screen finds them.
  for (const Ref<MapItemButton>& item : mapItems)
    if (item) Device::Current().world().Destroy(item->gameObject());
  mapItems.clear();
  DataModel* data = DataModel::instance();
  if (!data || !mapsContainer) return;
  std::vector<const Map*> maps = data->MapsForMode(MultiplayerController::gameType());
  for (size_t i = 0; i < maps.size(); ++i) {
    int col = static_cast<int>(i) % MAP_COLUMNS, row = static_cast<int>(i) / MAP_COLUMNS;
    // Columns are centred on the container and rows grow downwards: x steps by 264 from -396 to
    // 396, and the fifth map (i = 4) starts row 1 at -396, -80.
    Vector2 pos{(col - (MAP_COLUMNS - 1) * 0.5f) * (MAP_CELL.x + 14), -row * (MAP_CELL.y + 14.0f)};
    MapItemButton* item = BuildMapItemButton(mapsContainer->transform(), maps[i]->mapID, pos, MAP_CELL);
    item->SetIcon(maps[i]->icon);
    item->SetName(maps[i]->name.empty() ? EnumName(maps[i]->mapID) : maps[i]->name);
    MapID map = maps[i]->mapID;
    // Captures the id by value, because the local maps list is gone when a press arrives.
    item->GetComponent<Button>()->onClick.Subscribe(this, [this, map] { SelectMap(map); });
    mapItems.emplace_back(item);
  }
  // The earlier choice is kept if the new mode offers that map, else the first map is taken; with
  // no maps at all it stays unchanged.
  bool listed = std::any_of(mapItems.begin(), mapItems.end(),
                            [](const Ref<MapItemButton>& m) { return m && m->map == SelectedMap(); });
  if (!listed && !mapItems.empty()) SelectedMap() = mapItems.front()->map;
  SelectMap(SelectedMap());
}

void GameTypeSelectScreen::SelectMap(MapID map) {
  SelectedMap() = map;
  for (const Ref<MapItemButton>& item : mapItems)
    if (item) item->Select(item->map == map);
}

void GameTypeSelectScreen::PlusUpPlayersCount() {
  playersCount = std::min(playersCount + 1, maxPlayersCount);
  ShowCount();
}

void GameTypeSelectScreen::MinusUpPlayersCount() {
  playersCount = std::max(playersCount - 1, 1);
  ShowCount();
}

// Also keeps the buttons in line with the range 1 to maxPlayersCount, so it has to run after a
// change of either number.
void GameTypeSelectScreen::ShowCount() {
  if (playersCountLabel) playersCountLabel->text = std::to_string(playersCount);
  if (plusButton) plusButton->interactable = playersCount < maxPlayersCount;
  if (minusButton) minusButton->interactable = playersCount > 1;
}

void GameTypeSelectScreen::CreateGameBtnClick() {
  MenuJoinOverlay* overlay = MenuJoinOverlay::Find();
  if (!overlay || overlay->busy()) return;
  // Taken as copies now, so edits to the fields after the press do not reach the callback,
  // whenever Enter runs it.
  std::string name = RoomNameFor(gameTitleInput ? gameTitleInput->text() : "");
  std::string password = passwordInput ? passwordInput->text() : "";
  int players = playersCount;
  overlay->Enter(
      MultiplayerController::gameType(), SelectedMap(),
      [name, players, password](MultiplayerController& rooms) { rooms.CreateRoom(name, players, password); });
}

void GameTypeSelectScreen::Start() { ShowCount(); }

void GameTypeSelectScreen::OnShow() {
  BaseScreen::OnShow();
  GameMode mode = MultiplayerController::gameType();
  // Zombie rooms are small.
  maxPlayersCount = mode == GameMode::ZombieSurvival ? 5 : 10;
  // A limit that has dropped pulls the count down with it, from 10 to 5, while a count of 3 stays.
  playersCount = std::min(playersCount, maxPlayersCount);
  if (GameModeSelectionMenu* menu = gameModeSelectionMenu.get()) {
    // Set before Select, because Select's report through this handler is what builds the map
    // buttons when the page is shown.
    menu->OnGameModeSelected = [this](GameMode m) { GameModeSelected(m); };
    menu->Select(mode);
  }
  ShowCount();
}

GameTypeSelectScreen* BuildGameTypeSelectScreen(Transform* canvas) {
  auto* s = TitledPage<GameTypeSelectScreen>(canvas, "GameTypeSelectScreen", "new_game");
  Transform* page = s->transform();
  Transform* t = Card(page, "CreateCard", {0, -40}, {1180, 540})->transform();
  Caption(t, "ModeCaption", "mode", CENTER, {0, 235}, {300, 30});
  s->gameModeSelectionMenu.Reset(BuildGameModeSelectionMenu(t, {0, 190}, 1120));
  Caption(t, "MapCaption", "map", CENTER, {0, 146}, {300, 30});
  RectTransform* maps = ui::CreateRect(t, "MapsContainer");
  panel_kit::Place(maps, CENTER, {0, 88}, {1100, 10});
  s->mapsContainer.Reset(maps);
  BuildOptionsRow(*s, t);
  s->createButton.Reset(Pill(*s, t, "CreateButton", menu_text::Get("create"), CENTER, {0, -205}, {300, 74},
                             ui::style::Green, [s] { s->CreateGameBtnClick(); }));
  return s;
}

}  // namespace bf
