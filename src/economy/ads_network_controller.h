// The game's gate to the advertisement network: one provider per device (the house
// advertisement of the menu unless another is installed), and the outcome events of rewarded
// videos. Without a provider an interstitial is skipped and a rewarded video fails at once.
#pragma once

#include "platform/core/event.h"
#include "platform/services/ad_provider.h"

namespace bf {

struct AdsNetworkStatics {
  IAdProvider* provider = nullptr;
  Event<> RewardedVideoFinished;
  Event<> RewardedVideoFailed;
};

class AdsNetworkController {
 public:
  static void ShowAd();
  static void ShowRewardedAd();
  static bool IsRewardedReady();
  static bool IsSimpleVideoReady();
  static Event<>& RewardedVideoFinished() { return Statics().RewardedVideoFinished; }
  static Event<>& RewardedVideoFailed() { return Statics().RewardedVideoFailed; }

  // The provider registers itself when it exists and leaves when it goes (null).
  static void SetProvider(IAdProvider* provider) { Statics().provider = provider; }
  static IAdProvider* provider() { return Statics().provider; }
  static AdsNetworkStatics& Statics();
};

}  // namespace bf
