// The menu's start panel on one device with the embedded server on loopback: a name typed into
// the field, a map picked with the arrows and Play pressed with a finger end in a free-for-all
// room on that map under that name, and back in the menu a team fight is a press away; bad names are refused
// and the old one kept; an unreachable service shows why and Retry gets in once it answers.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/storage_controller.h"
#include "embedded/embedded_server_host.h"
#include "match/game_scenes.h"
#include "match/multiplayer_controller.h"
#include "match/multiplayer_settings.h"
#include "match/room_entry.h"
#include "platform/core/device.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
#include "ui/start_panel.h"

namespace bf {
namespace {

constexpr int MAX_FRAMES = 900;

class StartPanelTest : public ::testing::Test {
 protected:
  StartPanelTest() {
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    app::InstallEmbeddedServer();
    Screen::SetResolution(1280, 720, false);
    RegisterBootAndMenuScenes();
    RegisterMapSceneFallbacks();
    MultiplayerSettings::Current().connect.appId = "brawlfield-test";
    StorageController::SetPlayerName("Old Name");
    SetupStartPanel();
    device.scenes().LoadNow(scene_names::MAIN_MENU);
    EXPECT_TRUE(Until([this] { return Panel() && !Panel()->mapLabel->text.empty(); }));
  }
  ~StartPanelTest() override {
    if (Network::state() != ClientState::Disconnected) Network::Disconnect();
    Network::StopEmbeddedServer();
  }

  StartPanel* Panel() { return device.world().FindObjectOfType<StartPanel>(); }
  // Frames (with a moment for the server's thread between them) until `done`.
  template <class F>
  bool Until(F done) {
    for (int i = 0; i < MAX_FRAMES; ++i) {
      if (done()) return true;
      device.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  void Tap(const std::string& name) {
    auto* rt = ui::Find<RectTransform>(name);
    ASSERT_NE(rt, nullptr) << name;
    ui::TapObject(device, rt->gameObject());
  }
  void Key(KeyCode key) {
    InputInjector::KeyDown(key);
    device.Tick();
    InputInjector::KeyUp(key);
    device.Tick();
  }
  // Clears the field and types `text` into it, ending with return when `finish`.
  void TypeName(const std::string& text, bool finish = true) {
    Tap("NameInput");
    ASSERT_TRUE(Panel()->nameInput->isFocused());
    while (!Panel()->nameInput->text().empty()) Key(KeyCode::Backspace);
    InputInjector::Text(text);
    device.Tick();
    if (finish) Key(KeyCode::Return);
  }
  std::string Status() { return Panel()->status->text; }
  bool InRoomOn(const std::string& scene) {
    return Until([&] { return Network::inRoom() && device.scenes().activeScene() == scene; });
  }
  NetValue RoomProperty(const std::string& key) {
    const NetRoom* room = Network::room();
    if (!room || !room->customProperties.count(key)) return NetValue();
    return room->customProperties.at(key);
  }

  Device device{DeviceOptions{.name = "menu", .seed = 3, .fixedFrameTime = 1.0f / 60.0f}};
  Device::Scope scope{device};
};

TEST_F(StartPanelTest, PlayTakesTheTypedNameIntoAFreeForAllOnTheChosenMap) {
  EXPECT_EQ(StorageController::PlayerName(), "Old Name");
  EXPECT_EQ(Panel()->nameInput->text(), "Old Name");
  TypeName("Rocky");
  for (int i = 0; i < 10 && Panel()->chosenMap() != MapID::DarkForest; ++i) Tap("NextMap");
  ASSERT_EQ(Panel()->chosenMap(), MapID::DarkForest);
  EXPECT_EQ(Panel()->mapLabel->text, "Dark Forest");
  // The forest has no team fights.
  EXPECT_TRUE(Panel()->playButton->IsInteractable());
  EXPECT_FALSE(Panel()->teamFightButton->IsInteractable());
  EXPECT_EQ(Status(), "No team fights on Dark Forest");
  Tap("PreviousMap");
  Tap("NextMap");
  ASSERT_EQ(Panel()->chosenMap(), MapID::DarkForest);

  Tap("PlayButton");
  EXPECT_TRUE(Status() == "Connecting…" || Status() == "Joining…") << Status();
  EXPECT_FALSE(Panel()->playButton->IsInteractable());
  ASSERT_TRUE(InRoomOn("DarkForest")) << Status();
  EXPECT_EQ(RoomProperty("mode"), NetValue(GameMode::PvP));
  EXPECT_EQ(RoomProperty("map"), NetValue(MapID::DarkForest));
  EXPECT_EQ(StorageController::PlayerName(), "Rocky");
  EXPECT_EQ(MultiplayerController::gameType(), GameMode::PvP);

  // Leaving the match brings the panel back, on the map played last, still in the lobby.
  MultiplayerController::instance()->OnGameSceneLeave();
  ASSERT_TRUE(Until([&] { return Panel() && !Panel()->mapLabel->text.empty(); }));
  EXPECT_EQ(Panel()->chosenMap(), MapID::DarkForest);
  EXPECT_EQ(Panel()->nameInput->text(), "Rocky");
  Tap("PreviousMap");
  Tap("TeamFightButton");
  ASSERT_TRUE(InRoomOn("Yard"));
  EXPECT_EQ(RoomProperty("mode"), NetValue(GameMode::TeamFight));
}

TEST_F(StartPanelTest, BadNamesAreRefusedAndTheOldOneKept) {
  struct Case {
    const char* typed;
    const char* message;  // nullptr: accepted
    const char* stored;
  } cases[] = {
      {"", StartPanel::EMPTY_NAME, "Old Name"},
      {"    ", StartPanel::EMPTY_NAME, "Old Name"},
      {"Fourteen chars", StartPanel::LONG_NAME, "Old Name"},
      {"  Вася Пупкин!  ", nullptr, "Вася Пупкин!"},  // 12 letters once the spaces are dropped
      {"Thirteen char", nullptr, "Thirteen char"},
      {"Much too long a name", StartPanel::LONG_NAME, "Thirteen char"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeName(c.typed);
    EXPECT_EQ(Panel()->nameMessage->text, c.message ? c.message : "");
    EXPECT_EQ(StorageController::PlayerName(), c.stored);
    EXPECT_EQ(Panel()->nameInput->text(), c.stored);
  }
  // Play with a refused name still in the field goes nowhere.
  TypeName("", false);
  Tap("PlayButton");
  EXPECT_EQ(Panel()->nameMessage->text, StartPanel::EMPTY_NAME);
  EXPECT_EQ(Network::state(), ClientState::Disconnected);
  EXPECT_NE(Status(), "Connecting…");
}

TEST_F(StartPanelTest, AnUnreachableServiceShowsWhyAndRetryGetsIn) {
  MultiplayerSettings::Current().connect.transportFactory = [] {
    return std::unique_ptr<net::ClientTransport>();
  };
  EXPECT_FALSE(ui::Find<RectTransform>("RetryButton")->gameObject()->activeInHierarchy());
  Tap("PlayButton");
  ASSERT_TRUE(Until([&] { return Status() == RoomEntry::NO_SERVICE; })) << Status();
  EXPECT_TRUE(ui::Find<RectTransform>("RetryButton")->gameObject()->activeInHierarchy());
  EXPECT_TRUE(Panel()->playButton->IsInteractable());

  MultiplayerSettings::Current().connect.transportFactory = nullptr;  // the embedded server again
  Tap("RetryButton");
  ASSERT_TRUE(InRoomOn(EnumName(Panel()->chosenMap()))) << Status();
  EXPECT_EQ(RoomProperty("mode"), NetValue(GameMode::PvP));
}

}  // namespace
}  // namespace bf
