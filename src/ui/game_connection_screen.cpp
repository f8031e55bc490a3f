/*
 * Runs the room browser, from connecting to the lobby to entering a chosen room. OnShow starts a
 * connection if there is no lobby yet, and the lobby and room-list events then lead to
 * ShowAvaiableRooms, which filters the rooms, cuts out one page and rebuilds the rows. A pressed
 * row goes through OnAvaiableRoomRowClick to the password prompt or straight to JoinRoom, which
 * leaves the work to the join overlay. pageIndex, prevUpdTime and isActive are shared by these
 * steps: the page being shown, the time of the last redraw, and whether events are acted on.
 */
#include "ui/game_connection_screen.h"

#include <algorithm>

#include "data/game_types.h"
#include "data/storage_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/net/network.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/avaible_room_row_item.h"
#include "ui/enter_password_panel.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_join_overlay.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"
#include "ui/screen_manager.h"

namespace bf {

namespace {

using namespace menu_kit;

// A room without a "mode" property has no mode; callers must handle the empty result.
std::optional<GameMode> ModeOf(const RoomInfo& room) {
  std::optional<int> mode = AvaibleRoomRowItem::IntProperty(room, "mode");
  return mode ? EnumFromInt<GameMode>(*mode) : std::nullopt;
}

std::optional<MapID> MapOf(const RoomInfo& room) {
  std::optional<int> map = AvaibleRoomRowItem::IntProperty(room, "map");
  return map ? EnumFromInt<MapID>(*map) : std::nullopt;
}

// Each key serves twice: it ends the name of the cell and selects the heading's text.
void BuildHeader(Transform* t) {
  Image* head = panel_kit::Row(t, "Header");
  head->color = panel_kit::HEADER;
  panel_kit::Place(head->rectTransform(), TOP, {0, -34}, {1060, 40});
  struct Column {
    const char* key;
    float from, to;
    bool left;
  } columns[] = {{"room", 0.05f, 0.42f, true},
                 {"mode", 0.42f, 0.64f, false},
                 {"map", 0.64f, 0.86f, false},
                 {"players", 0.84f, 0.99f, false}};
  for (const Column& c : columns) {
    Text* label = panel_kit::Cell(head->transform(), std::string("Header") + c.key, c.from, c.to, c.left);
    label->text = menu_text::Get(c.key);
    label->color = Color::white();
    label->bold = true;
  }
}

// The "1" and "0" are placeholders until ShowAvaiableRooms writes the real page number and page
// count.
void BuildPaging(GameConnectionScreen& s, Transform* t) {
  Pill(s, t, "PreviousPage", "<", BOTTOM, {-110, 40}, {64, 54}, QUIET, [&s] { s.PagingNextBtn(-1); });
  s.roomsPageIndexLbl.Reset(panel_kit::Label(t, "PageIndex", "1", 28, BOTTOM, {-38, 40}, {60, 40}, true));
  panel_kit::Label(t, "PageOf", "/", 28, BOTTOM, {0, 40}, {20, 40}, true);
  s.maxRoomsCountLbl.Reset(panel_kit::Label(t, "PageCount", "0", 28, BOTTOM, {38, 40}, {60, 40}, true));
  Pill(s, t, "NextPage", ">", BOTTOM, {110, 40}, {64, 54}, QUIET, [&s] { s.PagingNextBtn(+1); });
}

void BuildActions(GameConnectionScreen& s, Transform* page) {
  Pill(s, page, "RefreshButton", menu_text::Get("refresh"), BOTTOM, {-420, 52}, {230, 64}, ui::style::Blue,
       [&s] { s.ShowAvaiableRooms(); });
  Pill(s, page, "QuickTeamFightButton", menu_text::Get("quick_team_fight"), BOTTOM, {-140, 52}, {300, 64},
       ui::style::Green, [&s] { s.OnJoinRandomBtn(); });
  Pill(s, page, "BrowserCreateGameButton", menu_text::Get("create_game"), BOTTOM, {160, 52}, {270, 64},
       PURPLE, [&s] { s.OnCreateNewGameBtn(); });
  Button* saved = Pill(s, page, "LoadSavedGameButton", menu_text::Get("saved_games"), BOTTOM, {440, 52},
                       {250, 64}, QUIET, [] {});
  saved->interactable = false;  // saved games come with their own page
}

}  // namespace

// 40 rooms at 17 to a page give (40 + 16) / 17 = 3 pages, and page index 2 starts at room 34 with
// 6 rooms. With no rooms all the results are 0.
GameConnectionScreen::PageSpan GameConnectionScreen::Span(int rooms, int page, int length) {
  PageSpan span;
  // Keeps the divisions below from dividing by zero when the list length is 0 or negative.
  length = std::max(length, 1);
  span.pageCount = (rooms + length - 1) / length;
  // With 3 pages, index 3 fails the test (4 > 3) and turns back to 0; a negative index is raised
  // to 0.
  span.pageIndex = page + 1 > span.pageCount ? 0 : std::max(page, 0);
  span.first = span.pageIndex * length;
  span.count = std::clamp(rooms - span.first, 0, length);
  return span;
}

float GameConnectionScreen::Now() const { return Device::Current().time().time; }

std::vector<RoomInfo> GameConnectionScreen::Rooms() const {
  // A given roomSource replaces the network's list completely; the filter below applies to both.
  std::vector<RoomInfo> rooms = roomSource ? roomSource() : Network::GetRoomList();
  StorageController* storage = StorageController::instance();
  bool everyRoom = storage && storage->isDevelopmentBuild;
  bool zombies = MultiplayerController::gameType() == GameMode::ZombieSurvival;
  std::erase_if(rooms, [&](const RoomInfo& r) {
    // A maxPlayers of 0 counts as no limit, so such a room is not treated as full.
    bool full = r.maxPlayers > 0 && r.playerCount >= r.maxPlayers;
    // Full rooms stay listed in a development build. While the chosen mode is zombie survival,
    // rooms of other modes and rooms without a mode are dropped; in other modes zombie rooms are
    // listed too.
    return (full && !everyRoom) || (zombies && ModeOf(r) != GameMode::ZombieSurvival);
  });
  return rooms;
}

void GameConnectionScreen::ShowAvaiableRooms() {
  // The row objects must be destroyed explicitly before the references are cleared, or the old
  // rows would stay in the list beside the new ones.
  for (const Ref<AvaibleRoomRowItem>& row : avaiableRoomsRowItems)
    if (row) Device::Current().world().Destroy(row->gameObject());
  avaiableRoomsRowItems.clear();
  std::vector<RoomInfo> rooms = Rooms();
  PageSpan span = Span(static_cast<int>(rooms.size()), pageIndex, listLength);
  // Stores the corrected index, so after paging past the end, or after the list has shrunk, the
  // next press counts from the page really shown.
  pageIndex = span.pageIndex;
  for (int i = span.first; i < span.first + span.count && avaiableRoomsScrollContent; ++i) {
    AvaibleRoomRowItem* row =
        BuildAvaibleRoomRowItem(avaiableRoomsScrollContent->transform(),
                                [this](AvaibleRoomRowItem& r) { OnAvaiableRoomRowClick(r.room); });
    row->Show(rooms[static_cast<size_t>(i)]);
    avaiableRoomsRowItems.emplace_back(row);
  }
  if (roomsPageIndexLbl) roomsPageIndexLbl->text = std::to_string(pageIndex + 1);
  if (maxRoomsCountLbl) maxRoomsCountLbl->text = std::to_string(span.pageCount);
  // While the connecting panel is up, an empty list says nothing about the lobby, so the "no
  // rooms" text is held back. OnShow and OnJoinedLobby therefore set the panel before calling
  // this.
  bool waiting = LoadingPanel && LoadingPanel->activeSelf();
  if (emptyLabel) emptyLabel->gameObject()->SetActive(rooms.empty() && !waiting);
  // Every redraw restarts the refresh interval, including those from paging and the refresh
  // button.
  prevUpdTime = Now();
}

void GameConnectionScreen::PagingNextBtn(int sign) {
  // Stepping back from the first page stays there, while stepping on from the last is left to
  // Span, which turns to the first.
  pageIndex = std::max(0, pageIndex + sign);
  ShowAvaiableRooms();
}

void GameConnectionScreen::OnRoomListUpdate() {
  if (!isActive) return;
  // The first list is drawn without regard to the interval.
  if (!roomListInitialized) {
    roomListInitialized = true;
    ShowAvaiableRooms();
    return;
  }
  // An update inside the interval is dropped, not queued: its rooms appear with the next redraw,
  // whatever causes it.
  if (Now() - prevUpdTime > REFRESH_SECONDS) ShowAvaiableRooms();
}

void GameConnectionScreen::OnJoinedLobby() {
  if (!isActive) return;
  if (GameObject* p = LoadingPanel.get()) p->SetActive(false);
  ShowAvaiableRooms();
}

void GameConnectionScreen::OnAvaiableRoomRowClick(const RoomInfo& room) {
  // Repeats the check for a full room because a development build lists full rooms, and a row
  // keeps the player count it was drawn with.
  if (room.maxPlayers > 0 && room.playerCount >= room.maxPlayers) return;
  // The room's mode becomes the chosen mode for the whole controller. Rooms reads it too, so
  // pressing a zombie room narrows later listings to zombie rooms.
  if (std::optional<GameMode> mode = ModeOf(room)) MultiplayerController::gameType() = *mode;
  // The lobby says whether the room is locked; the password itself stays with the service.
  if (room.isLocked && roomPasswordWindow) {
    roomPasswordWindow->Show(room);
    return;
  }
  JoinRoom(room, "");
}

void GameConnectionScreen::JoinRoom(const RoomInfo& room, const std::string& password) {
  MenuJoinOverlay* overlay = MenuJoinOverlay::Find();
  // A press made while another join is under way is ignored.
  if (!overlay || overlay->busy()) return;
  // The callbacks keep their own copies of the prompt, name and password. `room` may belong to a
  // row that ShowAvaiableRooms destroys, so a callback that runs later must not hold a reference
  // to it.
  Ref<EnterPasswordPanel> prompt = roomPasswordWindow;
  std::string name = room.name;
  // A room that does not state its mode is entered with the currently chosen one.
  GameMode mode = ModeOf(room).value_or(MultiplayerController::gameType());
  overlay->Enter(
      mode, MapOf(room),
      [name, password](MultiplayerController& rooms) { rooms.JoinRandomRoomWithThisName(name, password); },
      [prompt] {
        MultiplayerController* rooms = MultiplayerController::instance();
        // A wrong password keeps the prompt open with its message and returns true, so the player
        // can try again. Any other failure closes the prompt and returns false.
        bool wrong = rooms && rooms->lastJoinRoomFailure == NetFailure::WrongPassword;
        if (wrong && prompt)
          prompt->ShowIncorrect();
        else if (prompt)
          prompt->CloseWindow();
        return wrong && prompt;
      });
}

void GameConnectionScreen::OnJoinRandomBtn() {
  // Asks for a team fight whatever mode is chosen at the moment, and passes no map.
  if (MenuJoinOverlay* overlay = MenuJoinOverlay::Find())
    overlay->QuickJoin(GameMode::TeamFight, std::nullopt);
}

void GameConnectionScreen::OnCreateNewGameBtn() {
  if (ScreenManager* manager = ScreenManager::instance())
    manager->ShowScreen(manager->gameTypeSelectScreen.get());
}

// Drops the connection attempt and goes back to the main menu, since the browser has nothing to
// list without a lobby.
void GameConnectionScreen::OnCancelConnectingBtn() {
  MultiplayerController::DisconnectFromNetwork();
  if (GameObject* p = LoadingPanel.get()) p->SetActive(false);
  if (ScreenManager* manager = ScreenManager::instance()) {
    manager->ShowLoading(false);
    manager->ShowScreen(manager->mainMenuScreen.get());
  }
}

void GameConnectionScreen::Start() {
  if (MultiplayerController* rooms = MultiplayerController::instance()) {
    rooms->RoomListUpdated.Subscribe(this, [this] { OnRoomListUpdate(); });
    rooms->ConnectionFailed.Subscribe(this, [this] {
      // The subscription outlasts the page's time on screen, so a failure while another page is up
      // must not pull the player back to the main menu.
      if (!isActive) return;
      if (ScreenManager* manager = ScreenManager::instance()) {
        manager->ShowLoading(false);
        manager->ShowScreen(manager->mainMenuScreen.get());
      }
    });
  }
  MultiplayerController::JoinedToLobby().Subscribe(this, [this] { OnJoinedLobby(); });
  // If the page is already active, OnShow runs here, after the subscriptions, so the events of a
  // connection it starts reach their handlers.
  if (isActive) OnShow();
}

void GameConnectionScreen::OnShow() {
  BaseScreen::OnShow();
  if (roomPasswordWindow) roomPasswordWindow->CloseWindow();
  // A page with its own roomSource counts as being in the lobby, so it shows no connecting panel
  // and does not touch the network.
  bool inLobby = roomSource || Network::inLobby();
  if (GameObject* p = LoadingPanel.get()) p->SetActive(!inLobby);
  ShowAvaiableRooms();
  // Connecting comes last, with the panel and the list already in their waiting state;
  // OnJoinedLobby then clears the panel and redraws.
  if (!inLobby) {
    if (MultiplayerController* rooms = MultiplayerController::instance()) rooms->ConnectToNetwork();
  }
}

void GameConnectionScreen::OnHide() {
  BaseScreen::OnHide();
  // The panel does not stay up behind a hidden page; the next OnShow decides afresh whether it is
  // needed.
  if (GameObject* p = LoadingPanel.get()) p->SetActive(false);
}

GameConnectionScreen* BuildGameConnectionScreen(Transform* canvas) {
  auto* s = TitledPage<GameConnectionScreen>(canvas, "GameConnectionScreen", "rooms");
  Transform* page = s->transform();
  Image* card = Card(page, "RoomsCard", {0, -10}, {1100, 500});
  Transform* t = card->transform();
  BuildHeader(t);
  RectTransform* list = panel_kit::List(t, "RoomList", CENTER, {0, 6}, {1060, 360});
  s->avaiableRoomsScrollContent.Reset(list);
  Text* empty = panel_kit::Label(t, "NoRooms", menu_text::Get("no_rooms"), 26, CENTER, {0, 20}, {900, 40});
  empty->color = HINT;
  s->emptyLabel.Reset(empty);
  // The cancel button is a child of this panel, so it appears and goes with the connecting text.
  RectTransform* loading = ui::CreateRect(t, "LoadingPanel");
  loading->Stretch();
  panel_kit::Label(loading->transform(), "Connecting", menu_text::Get("connecting"), 30, CENTER, {0, 40},
                   {600, 40}, true);
  Pill(*s, loading->transform(), "CancelConnectingButton", menu_text::Get("cancel"), CENTER, {0, -30},
       {200, 58}, QUIET, [s] { s->OnCancelConnectingBtn(); });
  s->LoadingPanel.Reset(loading->gameObject());
  BuildPaging(*s, t);
  BuildActions(*s, page);
  s->roomPasswordWindow.Reset(BuildEnterPasswordPanel(page, *s));
  return s;
}

}  // namespace bf
