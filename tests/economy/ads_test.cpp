// Interstitials paced by the pause, rewarded videos that pay only when they ran to the end, and
// the analytics lines of the coin balance, a purchase and a match result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/local_store.h"
#include "economy/ads_controller.h"
#include "economy/ads_network_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/json.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/services/analytics_sink.h"
#include "services/analitics_manager.h"

namespace bf {
namespace {

// A network whose videos end when the test says.
struct ScriptedProvider : IAdProvider {
  int interstitials = 0;
  bool ready = true;
  // Keeps the callback of the running video until End is called, so a test decides when and how
  // the video finishes.
  RewardedDone pending;
  bool IsInterstitialReady() const override { return ready; }
  bool IsRewardedReady() const override { return ready; }
  void ShowInterstitial() override { ++interstitials; }
  void ShowRewarded(RewardedDone done) override { pending = std::move(done); }
  // std::exchange empties pending before the callback runs, so a new video started from inside
  // that callback would not be wiped out afterwards. A video must have been shown first.
  void End(bool rewarded) { std::exchange(pending, {})(rewarded); }
};

// device_ is declared before scope_, so the scope is entered on a finished device and left before
// that device is destroyed.
class AdsTest : public ::testing::Test {
 protected:
  AdsTest() : scope_(device_) {
    // A new preference store for each test keeps settings and balances written by one test out of
    // the next.
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    AdsNetworkController::SetProvider(&provider_);
    GameObject* go = GameObject::Create("Ads");
    ads_ = go->AddComponent<AdsController>();
    device_.Tick();
  }
  // Runs frames until the game clock reads `seconds`.
  void RunTo(float seconds) {
    // The last step is shortened to land on the requested time, and the small tolerance stops
    // rounding from adding one more tiny frame. From 138.5 to 139 this is a single frame of 0.5.
    while (device_.time().time < seconds - 1e-4f)
      device_.Tick(std::min(0.5f, static_cast<float>(seconds - device_.time().time)));
  }

  Device device_{DeviceOptions{.fixedFrameTime = 0.5f}};
  Device::Scope scope_;
  ScriptedProvider provider_;
  AdsController* ads_ = nullptr;
};

TEST_F(AdsTest, InterstitialsWaitOutThePauseFromTheStartAndFromTheLastOneShown) {
  // Refused at 138.5 and shown at 139.0, which pins the default pause to within one half-second
  // frame.
  RunTo(138.5f);
  ads_->ShowAdsOnGameFinished(0);
  EXPECT_EQ(provider_.interstitials, 0);
  RunTo(139.0f);
  ads_->ShowAdsOnMenuBtnsClick();
  EXPECT_EQ(provider_.interstitials, 1);
  EXPECT_FLOAT_EQ(AdsController::lastAdsShownTime(), 139.0f);
  ads_->ShowAdsOnMenuBtnsClick();  // the pause starts again with the one just shown
  RunTo(200.0f);
  ads_->ShowAdsOnGameFinished(0);
  EXPECT_EQ(provider_.interstitials, 1);
  // At 200 only 61 seconds have gone since the one shown at 139. That is too short for the default
  // pause but enough for 60, so the same call now succeeds without the clock moving.
  AdsController::SetAdsPauseTime(60);
  ads_->ShowAdsOnGameFinished(0);
  EXPECT_EQ(provider_.interstitials, 2);
}

TEST_F(AdsTest, ARewardedVideoPaysOnlyWhenItRanToItsEnd) {
  int finished = 0, failed = 0;
  AdsController::RewardedVideoFinished().Subscribe([&] {
    ++finished;
    LocalStore::GiveMoney(5);  // what the free-coins screen pays
  });
  AdsController::RewardedVideoFailed().Subscribe([&] { ++failed; });
  // Later checks compare with this reading, so the test does not depend on the starting balance.
  const int before = LocalStore::currencyBalance();
  ads_->ShowRewardedVideo(0);
  device_.Tick();
  ASSERT_TRUE(provider_.pending);
  provider_.End(true);
  ads_->ShowRewardedVideo(0);
  device_.Tick();
  // The same path as the paid video, but the network reports false: failed goes to 1 while
  // finished stays at 1.
  provider_.End(false);  // skipped
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(LocalStore::currencyBalance(), before + 5);

  provider_.ready = false;  // nothing loaded: fails at once, pays nothing
  ads_->ShowRewardedVideo(0);
  device_.Tick();
  EXPECT_EQ(failed, 2);
  // Having no provider at all must end like having nothing loaded, with the failure event, so that
  // a waiting screen still gets an answer.
  AdsNetworkController::SetProvider(nullptr);
  ads_->ShowRewardedVideo(0);
  device_.Tick();
  EXPECT_EQ(failed, 3);
  // Four videos were asked for and one ran to its end, so the balance has grown by 5 once.
  EXPECT_EQ(LocalStore::currencyBalance(), before + 5);
}

TEST(Analytics, EventsAreWrittenAsJsonLinesOfTheProfile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bf-analytics-test";
  // Lines left by an interrupted run would spoil the count of three below, so the directory is
  // cleared before as well as after.
  std::filesystem::remove_all(dir);
  Device device;
  Device::Scope scope(device);
  AnalyticsSink::Install(std::make_unique<JsonLinesAnalyticsSink>(dir / "analytics.jsonl"));
  AnaliticsManager::LogBuyGood("rifle");
  AnaliticsManager::LogCurrencyCount(42);
  AnaliticsManager::LogMatchResult({.mode = "PvP", .map = "Yard", .kills = 3, .score = 30, .coins = 6});
  std::ifstream in(dir / "analytics.jsonl");
  std::vector<Json> lines;
  // Each line is parsed by itself, which proves that every event is a complete JSON document on a
  // single line.
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "BuyGood");
  EXPECT_EQ(lines[0]["params"]["goodId"], "rifle");
  EXPECT_EQ(lines[1]["params"]["Currency"], 42);
  EXPECT_EQ(lines[2]["event"], "MatchResult");
  EXPECT_EQ(lines[2]["params"]["kills"], 3);
  EXPECT_EQ(lines[2]["params"]["coins"], 6);
  EXPECT_GT(lines[2]["time"].get<double>(), 1.7e9);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bf
