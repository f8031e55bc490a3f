// The update prompt (newer version only, on the main page, the advertising pause on the way)
// and the rate prompt's period, its "never" and its missing store page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/data_model.h"
#include "data/preference_keys.h"
#include "economy/ads_controller.h"
#include "match/multiplayer_settings.h"
#include "match/network_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/local_system_info.h"
#include "platform/ui/ui_factory.h"
#include "ui/ads_widget.h"
#include "ui/base_screen.h"
#include "ui/new_version_checker.h"
#include "ui/review_game_widget.h"
#include "ui/screen_manager.h"

namespace bf {
namespace {

// Runs the update prompt, the rate prompt and the panel of other apps on a simulated device with
// fresh preferences and no real scenes. The fixture installs an application id and a screen
// manager whose current page is the main one. Each test then feeds in configuration text or starts
// widgets, and reads the result from whether a window is active and from static counters. Steps
// within a test build on one another, since the pause, the launch count and the "never" choice
// carry over.
class MenuPromptsTest : public ::testing::Test {
 protected:
  MenuPromptsTest() : scope_(device_) {
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    // This id has to match the "com.ours" entries in the test documents, because that is how the
    // game's own app is told from the others.
    SystemInfo::Install(
        std::make_unique<LocalSystemInfo>(LocalSystemInfoOptions{.applicationId = "com.ours"}));
    GameObject* go = GameObject::Create("Screens");
    screens_ = go->AddComponent<ScreenManager>();
    main_ = GameObject::Create("MainMenu")->AddComponent<BaseScreen>();
    screens_->mainMenuScreen.Reset(main_);
    screens_->currentScreen.Reset(main_);
  }
  // Doc(57, true) gives our app version 57 plus AdsPeriod and a pause of 60. The other app's 99 is
  // a decoy: a checker that ignored ids would prompt even when our own version is unchanged.
  static std::string Doc(int androidVersion, bool adsPeriod) {
    return R"({"Apps":[{"Id":"com.other","v_and":99},{"Id":"com.ours","v_and":)" +
           std::to_string(androidVersion) + "}]" +
           (adsPeriod ? R"(,"AdsPeriod":1,"AdsPauseTime":60)" : R"(,"AdsPauseTime":60)") + "}";
  }
  bool PromptShown(NewVersionChecker* c) { return c->prompt->activeSelf(); }

  Device device_;
  Device::Scope scope_;
  ScreenManager* screens_ = nullptr;
  BaseScreen* main_ = nullptr;
};

TEST_F(MenuPromptsTest, UpdatePromptOnlyForANewerVersionOnTheMainPage) {
  // The installed version to compare with: 56 in the document is equal and stays quiet, 57 is
  // newer.
  MultiplayerSettings::Current().networkGameVersion = 56;
  NewVersionChecker* checker = NewVersionChecker::Create();
  checker->OnConfigsLoaded(Doc(56, false));
  EXPECT_FALSE(PromptShown(checker));
  EXPECT_EQ(AdsController::AdsPauseTime(), 140) << "no AdsPeriod: the pause stays";
  screens_->currentScreen.Reset(nullptr);  // another page: no prompt
  // The pause is taken from the document even though the page keeps the prompt away.
  checker->OnConfigsLoaded(Doc(57, true));
  EXPECT_FALSE(PromptShown(checker));
  EXPECT_EQ(AdsController::AdsPauseTime(), 60);
  screens_->currentScreen.Reset(main_);
  // Malformed text must leave the checker able to handle the next document.
  checker->OnConfigsLoaded("{not json");
  checker->OnConfigsLoaded(Doc(57, false));
  EXPECT_TRUE(PromptShown(checker));
  checker->NoThanksBtn();
  EXPECT_FALSE(PromptShown(checker));
}

TEST_F(MenuPromptsTest, RatePromptEveryFifthMenuStartUntilNever) {
  GameObject::Create("Catalog")->AddComponent<DataModel>();
  device_.Tick();
  DataModel::instance()->gameUrlAndroid = "https://store.invalid/brawlfield";
  std::string shown;
  // Each call adds one more widget, and the window is read only after two frames. The digit
  // appended to the string records whether that start asked.
  auto startMenu = [&] {
    ReviewGameWidget* w = ReviewGameWidget::Create();
    device_.Tick();
    device_.Tick();
    bool asked = w->window->activeSelf();
    shown += asked ? "1" : "0";
    return w;
  };
  for (int i = 0; i < 10; ++i) startMenu();
  EXPECT_EQ(shown, "0000100001");
  EXPECT_EQ(ReviewGameWidget::MenuLaunchesCount(), 10);
  // Starts 11 to 14 stay quiet, so the next one is the 15th and has its prompt up when "never" is
  // pressed.
  for (int i = 0; i < 4; ++i) startMenu();
  startMenu()->OnBtnNever();
  shown.clear();
  for (int i = 0; i < 5; ++i) startMenu();
  EXPECT_EQ(shown, "00000");
  EXPECT_EQ(ReviewGameWidget::MenuLaunchesCount(), 15) << "not counted once asking is off";

  PlayerPrefs::SetInt(PrefKeys::NeverAskRate, 0);
  DataModel::instance()->gameUrlAndroid.clear();  // no store page: never asks
  // Counting on from 15, a fifth start would be due to ask, so the missing link is what keeps it
  // quiet. The string was not cleared, hence ten zeros: five from before and five from here.
  for (int i = 0; i < 5; ++i) startMenu();
  EXPECT_EQ(shown, "0000000000");
}

TEST_F(MenuPromptsTest, MoreGamesListsTheOtherAppsAndOnceClosedStaysAway) {
  Transform* canvas = ui::CreateCanvas("Menu")->transform();
  AdsWidget* panel = nullptr;
  {
    World::BuildScope build;  // as the menu builds its pages
    panel = AdsWidget::Build(canvas);
  }
  device_.Tick();
  // The document reaches the hidden panel as the game delivers it.
  NetworkManager::ConfigsLoaded().Invoke(
      R"json({"Apps":[{"Id":"com.ours","Name":"Brawlfield"},{"Id":"com.a","Name":"Farm Run",
                           "UrlAndroid":"javascript:alert(1)"},{"Id":"com.b","Name":"Sky Race"}]})json");
  // Three apps minus our own; an entry counts whatever its link, and com.b has none.
  EXPECT_EQ(panel->entryCount(), 2);  // not our own game
  EXPECT_TRUE(panel->window->activeSelf());
  panel->Close();
  AdsWidget* again = AdsWidget::Build(canvas);  // the menu of a later visit
  device_.Tick();
  // com.a would give a row here, so zero entries shows that the earlier Close also holds for a
  // newly built panel.
  NetworkManager::ConfigsLoaded().Invoke(R"({"Apps":[{"Id":"com.a","Name":"Farm Run"}]})");
  EXPECT_FALSE(again->window->activeSelf());
  EXPECT_EQ(again->entryCount(), 0);
}

}  // namespace
}  // namespace bf
