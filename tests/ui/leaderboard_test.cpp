// The leaderboard page: opened from the records page, the best experience of the profiles on
// this machine with our own row marked, and the sign-in button while signed out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../platform/prefs/temp_dir.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/local_game_services.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_query.h"
#include "services/gps_controller.h"
#include "services/statistics_manager.h"
#include "ui/highscores_screen.h"
#include "ui/leaderboard_screen.h"
#include "ui/menu_screen_kit.h"
#include "ui/screen_manager.h"

namespace bf {
namespace {

// A platform whose sign-in fails.
class RefusingServices : public GameServices {
 public:
  // The answer comes back within the call, so the refusal is known as soon as the sign-in is asked
  // for.
  void Authenticate(const std::string&, SignedIn done) override { done(false, "no network"); }
  bool isAuthenticated() const override { return false; }
  void ReportScore(const std::string&, int) override {}
  // Loading succeeds with an empty list. The board therefore has no rows because there are no
  // scores, not because of a failed load.
  void LoadScores(const std::string&, int, ScoresLoaded done) override { done(true, {}); }
};

class LeaderboardPageTest : public ::testing::Test {
 protected:
  LeaderboardPageTest() : scope_(device_) {
    // A fresh store with no file behind it, so that a name or experience saved elsewhere does not
    // leak into the rows.
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    Screen::SetResolution(1280, 720, false);
  }
  // The menu with the records page shown and the game services started.
  void OpenRecords() {
    GameObject* canvas = ui::CreateCanvas("MenuScreens", {1280, 720}, 10);
    manager_ = canvas->AddComponent<ScreenManager>();
    records_ = BuildHighscoresScreen(canvas->transform());
    board_ = LeaderboardScreen::Build(canvas->transform());
    board_->gameObject()->SetActive(false);
    // The records page is made current by hand, since no menu has led here. The back button on the
    // board relies on it.
    manager_->currentScreen.Reset(records_);
    records_->Show();
    // Tests install their GameServices before calling OpenRecords, because the controller made
    // here starts signing in with whatever is installed. The tick below gives it a frame to start.
    GameObject::Create("GPSController")->AddComponent<GPSController>();
    device_.Tick();
  }
  void Tap(const std::string& name) {
    GameObject* go = nullptr;
    // Hidden pages are searched too, and a name may occur on more than one of them, so only an
    // object active in the hierarchy is taken. The assertion leaves this helper alone: the calling
    // test goes on after a failure.
    for (RectTransform* rt : device_.world().FindObjectsOfType<RectTransform>(true))
      if (rt->gameObject()->name() == name && rt->gameObject()->activeInHierarchy()) go = rt->gameObject();
    ASSERT_NE(go, nullptr) << name;
    ui::TapObject(device_, go);
  }
  std::string TextIn(const std::string& row, const std::string& name) {
    GameObject* r =
        board_->rows->transform()->Find(row) ? board_->rows->transform()->Find(row)->gameObject() : nullptr;
    Transform* t = r ? r->transform()->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<Text>()->text : "<none>";
  }

  Device device_;
  // Declared after device_ because members are built in order and destroyed in reverse: the scope
  // needs a live device for its whole life.
  Device::Scope scope_;
  ScreenManager* manager_ = nullptr;
  HighscoresScreen* records_ = nullptr;
  LeaderboardScreen* board_ = nullptr;
};

TEST_F(LeaderboardPageTest, RecordsOpenTheBoardWithOurRowMarked) {
  test::TempDir dir;
  const auto file = dir.path() / "game_services.db";
  {
    // A second profile writes to the same file. The block closes it before our own profile opens
    // that file.
    LocalGameServices other("two", std::make_unique<PreferenceStore>(file));
    other.Authenticate("Boris", {});
    other.ReportScore(GPSController::LEADERBOARD_ID, 200);
  }
  GameServices::Install(
      std::make_unique<LocalGameServices>("default", std::make_unique<PreferenceStore>(file)));
  StorageController::SetPlayerName("Rooster");
  // 70 is less than the 200 of the other profile, so our row is expected second.
  StatisticsManager::AddExp(70);
  OpenRecords();

  Tap("LeaderboardButton");
  ASSERT_EQ(manager_->currentScreen.get(), board_);
  ASSERT_EQ(board_->rowCount(), 2);
  EXPECT_EQ(TextIn("Row1", "Name"), "Boris");
  EXPECT_EQ(TextIn("Row1", "Score"), "200");
  EXPECT_EQ(TextIn("Row2", "Name"), "Rooster");
  EXPECT_EQ(board_->rows->transform()->Find("Row2")->gameObject()->GetComponent<Image>()->color,
            menu_kit::SELECTED);
  EXPECT_FALSE(board_->signInButton->gameObject()->activeSelf());
  EXPECT_EQ(board_->statusLabel->text, "");

  // 70 + 200 = 270 passes the other's 200, so the rows must swap when the board is opened again.
  StatisticsManager::AddExp(200);  // ahead of Boris now
  StorageController::SetPlayerName("Hen");
  Tap("BackButton");
  EXPECT_EQ(manager_->currentScreen.get(), records_);
  Tap("LeaderboardButton");
  ASSERT_EQ(board_->rowCount(), 2) << "the rows are laid out again, not added to";
  EXPECT_EQ(TextIn("Row1", "Name"), "Hen") << "renamed since the sign-in";
  EXPECT_EQ(TextIn("Row1", "Score"), "270");
}

TEST_F(LeaderboardPageTest, SignedOutTheBoardOffersTheSignIn) {
  // Installed before the records page opens, so the sign-in is refused from the start.
  GameServices::Install(std::make_unique<RefusingServices>());
  OpenRecords();
  Tap("LeaderboardButton");
  ASSERT_EQ(manager_->currentScreen.get(), board_);
  EXPECT_EQ(board_->rowCount(), 0);
  EXPECT_TRUE(board_->signInButton->gameObject()->activeInHierarchy());
  EXPECT_EQ(board_->statusLabel->text, "Sign in to get on the board");
  Tap("SignInButton");  // refused again: only logged
  EXPECT_TRUE(board_->signInButton->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace bf
