// The free-coins page on our own advertisement network: a rewarded video pays the page's coins
// once, only when it ran to its end and the player collected it; skipping pays nothing; an
// interstitial closes after its countdown.
#include "ui/house_ad_screen.h"

#include "platform/ui/ui_factory.h"
#include "ui/free_money_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/local_store.h"
#include "economy/ads_controller.h"
#include "economy/ads_network_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"

namespace bf {
namespace {

// Runs the free-coins page and the advertisement screen together on one device, with simulated
// time. A click on the page goes through the advertisement network to the screen, and the way the
// screen is left, by closing or by skipping, comes back to the page as a reward or a failure. The
// balance is read from LocalStore, so a test notes it first and compares with that.
class HouseAdTest : public ::testing::Test {
 protected:
  HouseAdTest() : scope_(device_) {
    // Comes before LocalStore is created, so each test starts from empty preferences and no coins
    // carry over from another test.
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    GameObject::Create("Store")->AddComponent<LocalStore>();
    ads_ = GameObject::Create("Ads")->AddComponent<AdsController>();
    screen_ = HouseAdScreen::Create();
    freeCoins_ = FreeMoneyScreen::Build(ui::CreateCanvas("Menu")->transform());
    freeCoins_->Show();
    device_.Tick();
    device_.Tick();
  }
  void Seconds(float s) {
    // Advances in whole steps of 0.1 s and so may overshoot: 0.25 takes three ticks, 0.3 s. The
    // tests keep margins of at least 0.2 s around each deadline for this reason.
    for (float t = 0; t < s; t += 0.1f) device_.Tick(0.1f);
  }
  // Looks at the button's own flag only, not at whether its parents are shown.
  bool CloseShown() const { return screen_->closeButton->gameObject()->activeSelf(); }

  // Must stay declared before scope_: members are built in this order and destroyed in reverse, so
  // the device exists for the scope's whole life.
  Device device_;
  Device::Scope scope_;
  AdsController* ads_ = nullptr;
  HouseAdScreen* screen_ = nullptr;
  FreeMoneyScreen* freeCoins_ = nullptr;
};

TEST_F(HouseAdTest, RewardedVideoPaysOnceWhenCollectedAndNothingWhenSkipped) {
  // Creating the screen is enough to make it the network's provider; the clicks below depend on
  // that.
  ASSERT_EQ(AdsNetworkController::provider(), screen_);
  const int before = LocalStore::currencyBalance();
  freeCoins_->OnWatchVideoBtnClick();
  device_.Tick();
  ASSERT_TRUE(screen_->showing());
  screen_->OnCloseClick();  // too early: the countdown runs
  // Half a second short of the end the button is still hidden; the next 0.7 s end 0.2 s past it.
  Seconds(HouseAdScreen::REWARDED_SECONDS - 0.5f);
  EXPECT_FALSE(CloseShown());
  Seconds(0.7f);
  ASSERT_TRUE(CloseShown());
  // Goes through the button's own event, so the wiring to the screen is tested as well as the
  // handler.
  screen_->closeButton->onClick.Invoke();
  screen_->closeButton->onClick.Invoke();  // a second tap finds nothing to pay
  EXPECT_FALSE(screen_->showing());
  EXPECT_EQ(LocalStore::currencyBalance(), before + freeCoins_->rewardCoins);
  EXPECT_TRUE(freeCoins_->RewardWindow->activeSelf());
  // The literal 5 pins the page's reward: with 20 coins before, the label must say 25.
  EXPECT_EQ(freeCoins_->balanceLabel->text, "You have " + std::to_string(before + 5) + " coins");
  Seconds(FreeMoneyScreen::RESULT_SECONDS + 0.2f);
  EXPECT_TRUE(freeCoins_->mainWindow->activeSelf());

  // The same page is used again after a paid video, so a reward left over from the first run would
  // show as a balance above before + 5.
  freeCoins_->OnWatchVideoBtnClick();
  device_.Tick();
  Seconds(1.0f);
  screen_->skipButton->onClick.Invoke();
  EXPECT_TRUE(freeCoins_->FailedLoadWindow->activeSelf());
  EXPECT_EQ(LocalStore::currencyBalance(), before + 5);
}

TEST_F(HouseAdTest, InterstitialClosesAfterItsCountdownWithoutPaying) {
  const int before = LocalStore::currencyBalance();
  ads_->ShowInterstitialAd(0);
  device_.Tick();
  ASSERT_TRUE(screen_->showing());
  // An interstitial offers no way to skip; the close button, once its countdown ends, is the way
  // out.
  EXPECT_FALSE(screen_->skipButton->gameObject()->activeSelf());
  Seconds(HouseAdScreen::INTERSTITIAL_SECONDS + 0.2f);
  ASSERT_TRUE(CloseShown());
  screen_->OnCloseClick();
  EXPECT_FALSE(screen_->showing());
  EXPECT_EQ(LocalStore::currencyBalance(), before);
}

}  // namespace
}  // namespace bf
