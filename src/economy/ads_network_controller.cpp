/*
 * Passes show requests to the current provider, treats a missing one like one with nothing ready,
 * and turns a rewarded video's yes-or-no result into one of two events.
 */
#include "economy/ads_network_controller.h"

#include "platform/core/device.h"
#include "platform/core/log.h"

namespace bf {

AdsNetworkStatics& AdsNetworkController::Statics() { return Device::Current().Get<AdsNetworkStatics>(); }

void AdsNetworkController::ShowAd() {
  IAdProvider* p = provider();
  if (p && p->IsInterstitialReady()) p->ShowInterstitial();
}

void AdsNetworkController::ShowRewardedAd() {
  IAdProvider* p = provider();
  if (!p || !p->IsRewardedReady()) {
    Log::Info("ads: no rewarded video to show");
    // Raised before ShowRewardedAd returns, so listeners must already be subscribed when they ask
    // for the video.
    RewardedVideoFailed().Invoke();
    return;
  }
  p->ShowRewarded([](bool rewarded) {
    if (rewarded)
      RewardedVideoFinished().Invoke();
    else
      RewardedVideoFailed().Invoke();
  });
}

bool AdsNetworkController::IsRewardedReady() { return provider() && provider()->IsRewardedReady(); }

bool AdsNetworkController::IsSimpleVideoReady() { return provider() && provider()->IsInterstitialReady(); }

}  // namespace bf
