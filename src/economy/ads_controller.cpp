/*
 * Decides when an interstitial may be shown and hands the showing to AdsNetworkController. The
 * match and menu triggers go through ShowWithPause, which tests the elapsed time before ShowNow; a
 * delayed request goes straight to ShowNow, yet still restarts the pause. Start relays the
 * network's rewarded-video outcomes to this class's own events.
 */
#include "economy/ads_controller.h"

#include "economy/ads_network_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace bf {

AdsControllerStatics& AdsController::Statics() { return Device::Current().Get<AdsControllerStatics>(); }

void AdsController::Awake() {
  if (instance() && instance() != this) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  Statics().instance = this;
  gameObject()->MarkDontDestroyOnLoad();
}

void AdsController::Start() {
  // A duplicate must not subscribe too, or each outcome would be raised twice.
  if (instance() != this) return;
  AdsNetworkController::RewardedVideoFinished().Subscribe(this, [] { RewardedVideoFinished().Invoke(); });
  AdsNetworkController::RewardedVideoFailed().Subscribe(this, [] { RewardedVideoFailed().Invoke(); });
}

void AdsController::OnDestroy() {
  if (instance() == this) Statics().instance = nullptr;
}

void AdsController::ShowAdsOnGameFinished(float /*delay*/) { ShowWithPause(); }

void AdsController::ShowAdsOnMenuBtnsClick() { ShowWithPause(); }

void AdsController::ShowWithPause() {
  float last = lastAdsShownTime();
  // Before the first one the pause counts from the start of the game.
  if (Time::time() - last < static_cast<float>(AdsPauseTime())) return;
  ShowNow();
}

void AdsController::ShowNow() {
  // Checked before the time is stored, so a request with no video ready does not start a new
  // pause.
  if (!AdsNetworkController::IsSimpleVideoReady()) return;
  lastAdsShownTime() = Time::time();
  AdsNetworkController::ShowAd();
}

void AdsController::ShowInterstitialAd(float delay) {
  Invoke("ShowInterstitialAd", delay, [this] { ShowNow(); });
}

void AdsController::ShowRewardedVideo(float delay) {
  Invoke("ShowRewardedVideo", delay, [] { AdsNetworkController::ShowRewardedAd(); });
}

}  // namespace bf
