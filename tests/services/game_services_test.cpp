// Game services on this machine: the profile signs in under the player's name, the best
// experience of every profile is kept in one store they share, and the controller posts every
// change of the experience total once signed in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../platform/prefs/temp_dir.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/local_game_services.h"
#include "services/gps_controller.h"
#include "services/services_seams.h"
#include "services/statistics_manager.h"

namespace bf {
namespace {

using Rows = std::vector<LeaderboardScore>;

// The rows are copied out inside the callback, so the service has to call back before LoadScores
// returns; an answer that came later would write to a local that no longer exists. A callback that
// never runs gives the same empty result as an empty board.
Rows Scores(GameServices& services, int maxCount = 10) {
  Rows out;
  services.LoadScores(GPSController::LEADERBOARD_ID, maxCount, [&](bool ok, const Rows& rows) {
    EXPECT_TRUE(ok);
    out = rows;
  });
  return out;
}

// Each call opens a store of its own on the given file, so two profiles can see each other's
// scores only through what was written there.
std::unique_ptr<LocalGameServices> Profile(const std::string& profile, const std::filesystem::path& file) {
  return std::make_unique<LocalGameServices>(profile, std::make_unique<PreferenceStore>(file));
}

// ASSERT_TRUE leaves just this helper, not the test that called it, so after a failed sign-in the
// test goes on and its later expectations fail too. Like Scores, it needs the answer before the
// call returns.
void SignIn(GameServices& services, const std::string& name) {
  bool signedIn = false;
  services.Authenticate(name, [&](bool ok, const std::string&) { signedIn = ok; });
  ASSERT_TRUE(signedIn);
}

TEST(LocalGameServices, ProfilesOfOneMachineRankByTheirBestScore) {
  test::TempDir dir;
  const auto file = dir.path() / "game_services.db";
  {
    auto anna = Profile("default", file);
    anna->ReportScore(GPSController::LEADERBOARD_ID, 999);
    EXPECT_TRUE(Scores(*anna).empty()) << "a score before sign-in is not kept";
    SignIn(*anna, "Anna");
    // The lower score comes second on purpose: if the latest report won, Anna would be listed with
    // 80 instead of 120.
    anna->ReportScore(GPSController::LEADERBOARD_ID, 120);
    anna->ReportScore(GPSController::LEADERBOARD_ID, 80);
  }
  {
    // Anna's services and store are destroyed at the end of the block above, so her 120 can reach
    // Boris only from the file.
    auto boris = Profile("two", file);
    SignIn(*boris, "Борис 🐔");
    boris->ReportScore(GPSController::LEADERBOARD_ID, 300);
    // If boards were mixed, this 5000 would push the 300 out of first place.
    boris->ReportScore("other_board", 5000);
    Rows rows = Scores(*boris);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].rank, 1);
    EXPECT_EQ(rows[0].playerName, "Борис 🐔");
    EXPECT_EQ(rows[0].score, 300);
    EXPECT_TRUE(rows[0].isLocalPlayer);
    EXPECT_EQ(rows[1].rank, 2);
    EXPECT_EQ(rows[1].playerName, "Anna");
    EXPECT_EQ(rows[1].score, 120) << "the best score stays";
    EXPECT_FALSE(rows[1].isLocalPlayer);
    EXPECT_EQ(Scores(*boris, 1).size(), 1u);
  }
}

// A platform whose sign-in fails.
class RefusingServices : public GameServices {
 public:
  void Authenticate(const std::string&, SignedIn done) override { done(false, "no network"); }
  bool isAuthenticated() const override { return false; }
  // Counts each call even though nobody is signed in, so a controller that posts without checking
  // is caught.
  void ReportScore(const std::string&, int) override { ++reports; }
  void LoadScores(const std::string&, int, ScoresLoaded done) override { done(false, {}); }
  int reports = 0;
};

struct ScreenRequests : ILeaderboardView {
  void ShowLeaderboard() override { ++shown; }
  int shown = 0;
};

class GPSControllerTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, device_ before scope_, and destroyed in reverse, so
  // the scope ends while its device still exists.
  GPSControllerTest() : scope_(device_) { PlayerPrefs::UseStore(std::make_unique<PreferenceStore>()); }
  // The tick gives the new controller its first frame, in which it signs in. Services, player name
  // and earlier experience must therefore be in place before this call.
  GPSController* Start() {
    auto* gps = GameObject::Create("GPSController")->AddComponent<GPSController>();
    device_.Tick();
    return gps;
  }
  Device device_;
  Device::Scope scope_;
};

TEST_F(GPSControllerTest, SignsInAtStartAndPostsTheExperienceTotal) {
  StorageController::SetPlayerName("Rooster");
  StatisticsManager::AddExp(40);  // earned before this start
  auto services = std::make_unique<LocalGameServices>("default", std::make_unique<PreferenceStore>());
  // The raw pointer is taken before the move, because Install takes over the unique_ptr and the
  // test still has to read the board.
  LocalGameServices* local = services.get();
  GameServices::Install(std::move(services));
  GPSController* gps = Start();
  EXPECT_TRUE(gps->isSignedIn());
  // No change happens after the start, so the 40 must have been posted by the sign-in itself. The
  // next gain posts the new total, 40 + 25 = 65, not the 25.
  EXPECT_EQ(Scores(*local).at(0).score, 40);
  StatisticsManager::AddExp(25);
  Rows rows = Scores(*local);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].playerName, "Rooster");
  EXPECT_EQ(rows[0].score, 65);

  ScreenRequests screen;
  gps->ShowLeaderboard();  // no screen yet: only logged
  ServicesSeams::Current().leaderboard = &screen;
  gps->ShowLeaderboard();
  EXPECT_EQ(screen.shown, 1);
  // The seam holds a plain pointer to a local, so it is cleared before screen goes out of scope.
  ServicesSeams::Current().leaderboard = nullptr;
}

TEST_F(GPSControllerTest, AFailedSignInIsOnlyLoggedAndPostsNothing) {
  auto services = std::make_unique<RefusingServices>();
  RefusingServices* refusing = services.get();
  GameServices::Install(std::move(services));
  GPSController* gps = Start();
  EXPECT_FALSE(gps->isSignedIn());
  StatisticsManager::AddExp(25);
  EXPECT_EQ(refusing->reports, 0);
  EXPECT_EQ(GPSController::instance(), gps);
  GameObject::Create("Second")->AddComponent<GPSController>();
  device_.Tick();
  EXPECT_EQ(GPSController::instance(), gps) << "one controller per process";
}

}  // namespace
}  // namespace bf
