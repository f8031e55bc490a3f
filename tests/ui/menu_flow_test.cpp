// The menu on devices with the embedded server on loopback, worked by taps and typing as a
// player does: a name typed on the main menu and a room made on the create-game page (mode,
// map, title) take the player there under that name; quick play finds a room; bad names are
// refused and the old one kept; an unreachable service says why and Retry gets in; every mode
// is reachable and the back buttons retrace the way; the room browser pages 17 rooms at a time;
// settings keep a name that was emptied and switch the language; the boot screen shows why it
// could not start; and a second player joins a locked room through the browser once the
// password is right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/data_model.h"
#include "data/storage_controller.h"
#include "match/boot_loader.h"
#include "match/multiplayer_controller.h"
#include "match/network_manager.h"
#include "match/room_entry.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/render_quality.h"
#include "platform/render/render_system.h"
#include "platform/services/local_system_info.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "services/quality_setting.h"
#include "ui/avaible_room_row_item.h"
#include "ui/boot_error_view.h"
#include "ui/game_connection_screen.h"
#include "ui/game_mode_selection_menu.h"
#include "ui/game_type_select_screen.h"
#include "ui/main_menu_screen.h"
#include "ui/map_item_button.h"
#include "ui/menu_gamepad_navigator.h"
#include "ui/menu_test_fixture.h"
#include "ui/menu_texts.h"

namespace bf::test {
namespace {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    EXPECT_TRUE(Until([this] { return Ready(m); }, m));
  }
  ~MenuTest() override {
    Device::Scope scope(m.device);
    Network::StopEmbeddedServer();
  }
  static bool Ready(MenuDevice& d) {
    Device::Scope scope(d.device);
    ScreenManager* manager = ScreenManager::instance();
    return manager && manager->IsINMainMenu() && DataModel::isTemplatesLoaded();
  }
  BaseScreen* Current() { return m.Manager()->currentScreen.get(); }
  template <class T>
  T* Page() {
    Device::Scope scope(m.device);
    return m.device.world().FindObjectOfType<T>(true);
  }
  std::string T(const char* key) {
    Device::Scope scope(m.device);
    return menu_text::Get(key);
  }
  int Rows() { return static_cast<int>(Page<GameConnectionScreen>()->avaiableRoomsRowItems.size()); }

  MenuDevice m{"menu"};
  Device::Scope scope_{m.device};  // direct calls in the tests run on the menu device
};

TEST_F(MenuTest, ARoomMadeOnTheCreatePageAndQuickPlayTakeTheTypedName) {
  EXPECT_EQ(m.Find<InputField>("NameInput")->text(), "Old Name");
  m.Type("NameInput", "Rocky");
  m.Tap("CreateGameButton");
  ASSERT_EQ(Current(), m.Manager()->gameTypeSelectScreen.get());
  m.Tap("ModePvP");
  m.Tap("MapDarkForest");
  m.Type("GameTitleInput", "Forest fun");
  m.Tap("CreateButton");
  EXPECT_TRUE(m.Status() == T("connecting") || m.Status() == T("joining")) << m.Status();
  ASSERT_TRUE(Until([&] { return m.InRoomOn("DarkForest"); }, m)) << m.Status();
  EXPECT_EQ(m.RoomProperty("mode"), NetValue(GameMode::PvP));
  EXPECT_EQ(m.RoomProperty("map"), NetValue(MapID::DarkForest));
  {
    Device::Scope scope(m.device);
    EXPECT_EQ(Network::room()->name, "Forest fun");
    EXPECT_EQ(StorageController::PlayerName(), "Rocky");
    // Leaving the match brings the menu back under the same name.
    MultiplayerController::instance()->OnGameSceneLeave();
  }
  ASSERT_TRUE(Until([&] { return Ready(m); }, m));
  EXPECT_EQ(m.Find<InputField>("NameInput")->text(), "Rocky");
  m.Tap("TeamFightButton");
  ASSERT_TRUE(Until(
      [&] {
        Device::Scope scope(m.device);
        return Network::inRoom() && m.device.scenes().activeScene() != scene_names::MAIN_MENU;
      },
      m))
      << m.Status();
  EXPECT_EQ(m.RoomProperty("mode"), NetValue(GameMode::TeamFight));
}

TEST_F(MenuTest, BadNamesAreRefusedAndTheOldOneKept) {
  struct Case {
    const char* typed;
    const char* refusal;  // nullptr: accepted
    const char* stored;
  } cases[] = {
      {"", "empty_name", "Old Name"},
      {"    ", "empty_name", "Old Name"},
      {"Fourteen chars", "long_name", "Old Name"},
      {"  Вася Пупкин!  ", nullptr, "Вася Пупкин!"},  // 12 letters once the spaces are dropped
      {"Thirteen char", nullptr, "Thirteen char"},
      {"Much too long a name", "long_name", "Thirteen char"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m.Type("NameInput", c.typed);
    EXPECT_EQ(m.TextOf("NameMessage"), c.refusal ? T(c.refusal) : "");
    Device::Scope scope(m.device);
    EXPECT_EQ(StorageController::PlayerName(), c.stored);
    EXPECT_EQ(m.Find<InputField>("NameInput")->text(), c.stored);
  }
  // Play with a refused name still in the field goes nowhere.
  m.Type("NameInput", "", false);
  m.Tap("PlayButton");
  EXPECT_EQ(m.TextOf("NameMessage"), T("empty_name"));
  EXPECT_FALSE(m.Shown("LoadingIndicator"));
  Device::Scope scope(m.device);
  EXPECT_EQ(Network::state(), ClientState::Disconnected);
}

TEST(MenuNameTest, AStoredNameTooLongForTheFieldIsCutTo13LettersWhenTheMenuStarts) {
  MenuDevice d{"long-name", 3, "Twenty letters long!"};
  ASSERT_TRUE(Until([&] { return d.Manager() && d.Find<InputField>("NameInput"); }, d));
  d.Tick();
  EXPECT_EQ(d.Find<InputField>("NameInput")->text(), "Twenty letter");
  Device::Scope scope(d.device);
  EXPECT_EQ(StorageController::PlayerName(), "Twenty letter");
  Network::StopEmbeddedServer();
}

TEST_F(MenuTest, AnUnreachableServiceShowsWhyAndRetryGetsIn) {
  {
    Device::Scope scope(m.device);
    MultiplayerSettings::Current().connect.transportFactory = [] {
      return std::unique_ptr<net::ClientTransport>();
    };
  }
  m.Tap("PlayButton");
  ASSERT_TRUE(Until([&] { return m.Status() == T("no_service"); }, m)) << m.Status();
  EXPECT_TRUE(m.Shown("RetryButton"));
  {
    Device::Scope scope(m.device);
    MultiplayerSettings::Current().connect.transportFactory = nullptr;  // the embedded server again
  }
  m.Tap("RetryButton");
  ASSERT_TRUE(Until([&] { return m.InRoom(); }, m)) << m.Status();
  EXPECT_EQ(m.RoomProperty("mode"), NetValue(GameMode::PvP));
}

// Back from a match whose server went away: the menu says so, Menu puts it away and Retry plays
// the same mode again.
TEST_F(MenuTest, BackFromALostConnectionTheMenuSaysSoAndRetryPlaysTheSameMode) {
  auto comeBackAfterLoss = [&](GameMode mode) {
    Device::Scope scope(m.device);
    MultiplayerController::gameType() = mode;
    MultiplayerController::instance()->connectionLost = true;
    m.device.scenes().LoadNow(scene_names::MAIN_MENU);
  };
  comeBackAfterLoss(GameMode::TeamFight);
  ASSERT_TRUE(Until([&] { return m.Shown("ErrorRetryButton"); }, m));
  EXPECT_EQ(m.TextOf("ErrorTitle"), T("connection_lost"));
  EXPECT_TRUE(m.Shown("ErrorOtherButton"));
  m.Tap("ErrorOtherButton");
  m.Tick();
  EXPECT_FALSE(m.Shown("ErrorRetryButton"));
  {
    Device::Scope scope(m.device);
    EXPECT_EQ(Network::state(), ClientState::Disconnected) << "Menu stays in the menu";
  }

  comeBackAfterLoss(GameMode::TeamFight);
  ASSERT_TRUE(Until([&] { return m.Shown("ErrorRetryButton"); }, m));
  m.Tap("ErrorRetryButton");
  ASSERT_TRUE(Until([&] { return m.InRoom(); }, m)) << m.Status();
  EXPECT_EQ(m.RoomProperty("mode"), NetValue(GameMode::TeamFight));
}

TEST_F(MenuTest, EveryModeIsReachableAndBackRetracesTheWay) {
  m.Tap("RoomsButton");
  ASSERT_EQ(Current(), m.Manager()->gameConnectionScreen.get());
  m.Tap("BrowserCreateGameButton");
  ASSERT_EQ(Current(), m.Manager()->gameTypeSelectScreen.get());
  auto* create = Page<GameTypeSelectScreen>();
  for (GameMode mode : GameModeSelectionMenu::Modes()) {
    SCOPED_TRACE(EnumName(mode));
    m.Tap("Mode" + EnumName(mode));
    Device::Scope scope(m.device);
    EXPECT_EQ(MultiplayerController::gameType(), mode);
    std::vector<const Map*> maps = DataModel::instance()->MapsForMode(mode);
    ASSERT_EQ(create->mapItems.size(), maps.size());
    // One map is chosen, and it is one of the mode's.
    int chosen = 0;
    for (auto& item : create->mapItems) chosen += item->selectionImg->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(std::any_of(maps.begin(), maps.end(), [](const Map* map) {
      return map->mapID == MultiplayerController::instance()->selectedMapID;
    }));
  }
  // Zombie rooms hold 5: the count shows 5 when the page opens in that mode, and stays there.
  m.Tap("ModeZombieSurvival");
  m.Tap("BackButton");
  EXPECT_EQ(Current(), m.Manager()->gameConnectionScreen.get());
  m.Tap("BrowserCreateGameButton");
  EXPECT_EQ(m.TextOf("PlayersCount"), "5");
  EXPECT_FALSE(m.Find<Button>("PlusButton")->IsInteractable());
  for (int i = 0; i < 6; ++i) m.Tap("MinusButton");
  EXPECT_EQ(m.TextOf("PlayersCount"), "1");
  m.Tap("BackButton");
  m.Tap("BackButton");
  EXPECT_TRUE(m.Manager()->IsINMainMenu());
  m.Tap("HighscoresButton");
  EXPECT_EQ(Current(), m.Manager()->highscoresScreen.get());
  m.Tap("BackButton");
  EXPECT_TRUE(m.Manager()->IsINMainMenu());
}

TEST_F(MenuTest, AGameControllerWorksTheMenu) {
  auto press = [&](PadButton b) {
    InputInjector::PadButton(b, true);
    m.Tick();
    InputInjector::PadButton(b, false);
    m.Tick();
  };
  auto* nav = Page<MenuGamepadNavigator>();
  press(PadButton::A);  // the first press puts the frame on the page's first widget
  ASSERT_NE(nav->focused.get(), nullptr);
  EXPECT_TRUE(m.Shown("GamepadFocus"));
  EXPECT_TRUE(m.Manager()->IsINMainMenu()) << "that press pressed nothing";
  nav->focused.Reset(m.Find<Button>("PlayButton"));
  struct Step {
    PadButton press;
    const char* framed;
  } steps[] = {{PadButton::DpadDown, "TeamFightButton"}, {PadButton::DpadDown, "BattleRoyaleButton"},
               {PadButton::DpadDown, "RoomsButton"},     {PadButton::DpadDown, "CreateGameButton"},
               {PadButton::DpadLeft, "FreeCoinsButton"}, {PadButton::DpadLeft, "SavedGamesButton"},
               {PadButton::DpadLeft, "ShopButton"},      {PadButton::DpadLeft, "HighscoresButton"},
               {PadButton::DpadUp, "NameInput"},         {PadButton::DpadRight, "TeamFightButton"}};
  for (const Step& s : steps) {
    press(s.press);
    ASSERT_NE(nav->focused.get(), nullptr);
    EXPECT_EQ(nav->focused->gameObject()->name(), s.framed);
  }
  nav->focused.Reset(m.Find<Button>("CreateGameButton"));
  press(PadButton::A);
  EXPECT_EQ(Current(), m.Manager()->gameTypeSelectScreen.get());
  press(PadButton::DpadDown);  // the frame was on the page left behind: it starts again here
  ASSERT_NE(nav->focused.get(), nullptr);
  EXPECT_TRUE(nav->focused->gameObject()->activeInHierarchy());
  press(PadButton::B);
  EXPECT_TRUE(m.Manager()->IsINMainMenu());
  // An overlay in front takes the controller: its OK is the only widget, B closes it.
  m.Manager()->ShowNotEnoughMoneyPanel(true);
  m.Tick();
  ASSERT_EQ(nav->Candidates().size(), 1u);
  EXPECT_EQ(nav->Candidates().front()->gameObject()->name(), "OkButton");
  press(PadButton::B);
  EXPECT_FALSE(m.Shown("NotEnoughMoneyPanel"));
  m.Manager()->ShowNotEnoughMoneyPanel(true);
  m.Tap("OkButton");
  EXPECT_FALSE(m.Shown("NotEnoughMoneyPanel"));
}

TEST_F(MenuTest, RoomTitlesBecomeRoomNames) {
  Device::Scope scope(m.device);
  std::string empty = GameTypeSelectScreen::RoomNameFor("");
  ASSERT_EQ(empty.rfind("Game", 0), 0u);
  int number = std::stoi(empty.substr(4));
  EXPECT_TRUE(number >= 1 && number <= 9998) << empty;
  EXPECT_EQ(GameTypeSelectScreen::RoomNameFor(std::string(30, 'x')), std::string(22, 'x'));
  EXPECT_EQ(GameTypeSelectScreen::RoomNameFor("Логово зверей и птиц на горе"), "Логово зверей и птиц н");
}

RoomInfo Room(int i, GameMode mode = GameMode::PvP, int players = 1) {
  RoomInfo r;
  r.name = "Room " + std::to_string(i);
  r.playerCount = players;
  r.maxPlayers = 10;
  r.customProperties = {{"mode", NetValue(mode)}, {"map", NetValue(MapID::Yard)}};
  return r;
}

std::vector<RoomInfo> Rooms(int count) {
  std::vector<RoomInfo> rooms;
  for (int i = 0; i < count; ++i) rooms.push_back(Room(i));
  return rooms;
}

TEST_F(MenuTest, TheRoomBrowserShowsSeventeenRoomsAPage) {
  std::vector<RoomInfo> lobby = Rooms(35);
  lobby.push_back(Room(99, GameMode::PvP, 10));  // full: not listed
  auto* browser = Page<GameConnectionScreen>();
  browser->roomSource = [&lobby] { return lobby; };
  m.Tap("RoomsButton");
  struct Step {
    const char* press;  // nullptr: none
    int rows;
    const char* page;
    const char* pages;
  } steps[] = {{nullptr, 17, "1", "3"},        {"NextPage", 17, "2", "3"},
               {"NextPage", 1, "3", "3"},      {"NextPage", 17, "1", "3"},  // past the last page: the first
               {"PreviousPage", 17, "1", "3"}, {"NextPage", 17, "2", "3"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.press ? s.press : "shown");
    if (s.press) m.Tap(s.press);
    EXPECT_EQ(Rows(), s.rows);
    EXPECT_EQ(m.TextOf("PageIndex"), s.page);
    EXPECT_EQ(m.TextOf("PageCount"), s.pages);
  }
  EXPECT_EQ(browser->avaiableRoomsRowItems.front()->roomName->text, "Room 17");
  // The list shrank to 10 rooms: page 1.
  lobby = Rooms(10);
  m.Tap("RefreshButton");
  EXPECT_EQ(Rows(), 10);
  EXPECT_EQ(m.TextOf("PageIndex"), "1");
  EXPECT_EQ(m.TextOf("PageCount"), "1");
  // The lobby's first update builds the list; later ones rebuild it at most every 7.3 s.
  browser->OnRoomListUpdate();
  EXPECT_EQ(Rows(), 10);
  lobby = Rooms(5);
  for (int i = 0; i < 3 * 60; ++i) m.Tick();
  browser->OnRoomListUpdate();
  EXPECT_EQ(Rows(), 10);
  for (int i = 0; i < 5 * 60; ++i) m.Tick();
  browser->OnRoomListUpdate();
  EXPECT_EQ(Rows(), 5);
  // Choosing zombies lists only zombie rooms.
  lobby.push_back(Room(50, GameMode::ZombieSurvival));
  {
    Device::Scope scope(m.device);
    MultiplayerController::gameType() = GameMode::ZombieSurvival;
  }
  m.Tap("RefreshButton");
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(browser->avaiableRoomsRowItems.front()->roomName->text, "Room 50");
  EXPECT_EQ(browser->avaiableRoomsRowItems.front()->mode->text, T("mode_ZombieSurvival"));
  // No rooms: page 1 of 0, and a word that says so.
  lobby.clear();
  m.Tap("RefreshButton");
  EXPECT_EQ(m.TextOf("PageIndex"), "1");
  EXPECT_EQ(m.TextOf("PageCount"), "0");
  EXPECT_TRUE(m.Shown("NoRooms"));
}

TEST_F(MenuTest, SettingsKeepANameThatWasEmptiedAndSwitchTheLanguage) {
  m.Tap("SettingsButton");
  ASSERT_EQ(Current(), m.Manager()->settingsScreen.get());
  m.Type("NameInput", "");
  EXPECT_EQ(m.TextOf("NameMessage"), T("name_kept") + "Old Name");
  m.Type("NameInput", "", false);
  m.Tap("BackButton");  // leaving with the field still empty
  {
    Device::Scope scope(m.device);
    EXPECT_EQ(StorageController::PlayerName(), "Old Name");
  }
  m.Tap("SettingsButton");
  m.Type("NameInput", "Neo");
  bool vibration = m.Find<Toggle>("VibroToggle")->isOn();
  m.Tap("VibroToggle");
  {
    Device::Scope scope(m.device);
    EXPECT_EQ(StorageController::PlayerName(), "Neo");
    EXPECT_EQ(StorageController::IsVibroAllowed(), vibration ? 0 : 1);
  }
  m.Tap("EnglishButton");
  EXPECT_EQ(m.TextOf("PageTitle"), "SETTINGS");
  m.Tap("RussianButton");
  m.Tick();
  EXPECT_EQ(m.TextOf("PageTitle"), "НАСТРОЙКИ");
  EXPECT_EQ(Current(), m.Manager()->settingsScreen.get());
  m.Tap("BackButton");
  EXPECT_TRUE(m.Manager()->IsINMainMenu());
  EXPECT_EQ(m.LabelOf("PlayButton"), "ИГРАТЬ");
  EXPECT_EQ(m.Find<InputField>("NameInput")->text(), "Neo");
  Device::Scope scope(m.device);
  EXPECT_EQ(menu_text::Language(), "ru");
}

// The graphics quality on the settings page: a tap keeps the choice and draws at it at once;
// the chosen pill is the marked one when the page shows again. With BF_FLOW_SHOTS naming a
// folder (under xvfb-run) the page is also written there as a picture.
TEST_F(MenuTest, SettingsChooseTheGraphicsQuality) {
  const char* shots = std::getenv("BF_FLOW_SHOTS");
  if (shots && *shots) {
    WindowOptions o{.headless = true,
                    .width = 1280,
                    .height = 720,
                    .screenshotPath = std::string(shots) + "/settings_last.png"};
    AttachRenderer(m.device, o);
  }
  m.Tap("SettingsButton");
  ASSERT_EQ(Current(), m.Manager()->settingsScreen.get());
  m.Tap("Quality_medium");
  {
    Device::Scope scope(m.device);
    EXPECT_EQ(QualitySetting::Stored(), "medium");
    EXPECT_EQ(RenderQuality::Current().level(), QualityLevel::Medium);
    EXPECT_FALSE(RenderQuality::Current().automaticScale());
  }
  m.Tap("BackButton");
  m.Tap("SettingsButton");
  m.Tap("Quality_low");
  m.Tick();
  if (shots && *shots) {
    EXPECT_TRUE(SaveScreenshot(m.device, std::string(shots) + "/settings_quality.png"));
  }
  Device::Scope scope(m.device);
  EXPECT_EQ(PlayerPrefs::GetString(QualitySetting::PREF_KEY), "low");
  EXPECT_EQ(RenderQuality::Current().level(), QualityLevel::Low);
}

TEST_F(MenuTest, TheBannerAdvertisesAnotherGameUntilItIsTriedAndOpensOnlyWebLinks) {
  LocalSystemInfoOptions info;
  info.applicationId = "org.brawlfield.game";
  info.urlOpener = "true";  // a link "opens" without a browser
  SystemInfo::Install(std::make_unique<LocalSystemInfo>(info));
  auto doc = [](const std::string& fields) {
    return R"({"AdsPeriod": 3, "NewGameBanner": {)" + fields + "}}";
  };
  const std::string other =
      R"("IsActive": true, "Id": "org.rooster.racing", "gameTitle": "Rooster Racing", )";
  struct Case {
    const char* what;
    std::string text;
    bool shown;
  } cases[] = {
      {"another game", doc(other + R"("AndroidUrl": "https://example.org/racing")"), true},
      {"switched off",
       doc(R"("IsActive": false, "Id": "org.rooster.racing", "AndroidUrl": "https://example.org")"), false},
      {"this very game",
       doc(R"("IsActive": true, "Id": "org.brawlfield.game", "AndroidUrl": "https://example.org")"), false},
      {"not a web link", doc(other + R"("AndroidUrl": "file:///etc/passwd")"), false},
      {"no link", doc(other + R"("AndroidUrl": "")"), false},
      {"a flag that is no boolean", doc(R"("IsActive": "yes", "Id": "org.rooster.racing")"), false},
      {"no document", "not json at all", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetworkManager::ConfigsLoaded().Invoke(c.text);
    m.Tick();
    EXPECT_EQ(m.Shown("BannerWindow"), c.shown);
  }
  NetworkManager::ConfigsLoaded().Invoke(cases[0].text);
  m.Tick();
  EXPECT_EQ(m.TextOf("BannerTitle"), "Rooster Racing");
  m.Tap("TryButton");
  EXPECT_FALSE(m.Shown("BannerWindow"));
  EXPECT_EQ(PlayerPrefs::GetInt("HasTriedorg.rooster.racing", 0), 1);
  NetworkManager::ConfigsLoaded().Invoke(cases[0].text);  // tried once: never again
  m.Tick();
  EXPECT_FALSE(m.Shown("BannerWindow"));
}

TEST(BootScreenTest, AFailedReadShowsWhyAndRetryReadsAgain) {
  Device device{DeviceOptions{.name = "boot"}};
  Device::Scope scope(device);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  RegisterBootAndMenuScenes();
  SetupBootErrorView();
  device.scenes().LoadNow(scene_names::BOOT);
  auto* boot = device.world().FindObjectOfType<BootLoader>();
  ASSERT_NE(boot, nullptr);
  device.Tick();
  boot->OnParamsFailed("HTTP 503 from the database");
  device.Tick();
  auto* reason = ui::Find<Text>("ErrorReason");
  ASSERT_TRUE(reason && reason->gameObject()->activeInHierarchy());
  EXPECT_EQ(reason->text, "HTTP 503 from the database");
  auto* retry = ui::Find<RectTransform>("ErrorRetryButton");
  ASSERT_TRUE(retry && retry->gameObject()->activeInHierarchy());
  EXPECT_FALSE(ui::Find<RectTransform>("ErrorOtherButton")->gameObject()->activeInHierarchy());
  ui::TapObject(device, retry->gameObject());
  EXPECT_NE(boot->errorText, "HTTP 503 from the database");
}

// Two players on one server: the host makes a locked capture-the-flag room for 8 on the
// create page; the guest finds it locked in the browser, is refused a wrong password (and one
// that differs only in case) and gets in with the right one.
TEST(LockedRoomTest, ASecondPlayerJoinsALockedRoomThroughTheBrowser) {
  MenuDevice host{"host", 5}, guest{"guest", 6};
  auto ready = [](MenuDevice& d) {
    Device::Scope scope(d.device);
    return ScreenManager::instance() && DataModel::isTemplatesLoaded();
  };
  ASSERT_TRUE(Until([&] { return ready(host) && ready(guest); }, host, guest));
  host.Tap("CreateGameButton");
  host.Tap("ModeCaptureFlag");
  host.Tap("MapDarkForest");
  host.Tap("MinusButton");
  host.Tap("MinusButton");
  EXPECT_EQ(host.TextOf("PlayersCount"), "8");
  host.Type("GameTitleInput", "Secret Base");
  host.Type("PasswordInput", "open sesame");
  host.Tap("CreateButton");
  ASSERT_TRUE(Until([&] { return host.InRoomOn("DarkForest"); }, host, guest)) << host.Status();

  guest.Tap("RoomsButton");
  auto* browser = [&] {
    Device::Scope scope(guest.device);
    return guest.device.world().FindObjectOfType<GameConnectionScreen>();
  }();
  auto row = [&]() -> AvaibleRoomRowItem* {
    for (auto& r : browser->avaiableRoomsRowItems)
      if (r && r->roomName->text == "Secret Base") return r.get();
    return nullptr;
  };
  ASSERT_TRUE(Until([&] { return row() != nullptr; }, host, guest));
  EXPECT_TRUE(row()->passswordLockImg->activeSelf());
  EXPECT_EQ(row()->maxPlayersCount->text, "/ 8");
  {
    Device::Scope scope(guest.device);
    ui::TapObject(guest.device, row()->gameObject());
  }
  ASSERT_TRUE(guest.Shown("EnterPasswordPanel"));
  for (const char* wrong : {"guess", "Open Sesame"}) {
    SCOPED_TRACE(wrong);
    guest.Type("PasswordInput", wrong);
    guest.Tap("JoinButton");
    ASSERT_TRUE(Until([&] { return guest.Shown("PasswordIsIncorrect"); }, host, guest)) << guest.Status();
    EXPECT_TRUE(guest.Shown("EnterPasswordPanel"));
    EXPECT_FALSE(guest.Shown("LoadingIndicator"));
    EXPECT_FALSE(guest.InRoomOn("DarkForest"));
  }
  guest.Type("PasswordInput", "open sesame");
  guest.Tap("JoinButton");
  ASSERT_TRUE(Until([&] { return guest.InRoomOn("DarkForest"); }, host, guest)) << guest.Status();
  EXPECT_EQ(guest.RoomProperty("mode"), NetValue(GameMode::CaptureFlag));
  Device::Scope scope(guest.device);
  EXPECT_EQ(Network::room()->name, "Secret Base");
  Network::StopEmbeddedServer();
}

}  // namespace
}  // namespace bf::test
