// Interstitial advertisements at most once per pause period (between matches and on menu
// buttons) and rewarded videos on request; the outcome events of the network re-raised for the
// screens. One per process: the first created is the instance and survives scene loads.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bf {

class AdsController;

struct AdsControllerStatics {
  AdsController* instance = nullptr;
  int adsPauseTime = 140;
  float lastAdsShownTime = -1.0f;
  Event<> RewardedVideoFinished;
  Event<> RewardedVideoFailed;
};

class AdsController : public Component {
 public:
  static constexpr int DEFAULT_ADS_PAUSE_TIME = 140;

  static AdsController* instance() { return Statics().instance; }
  // Seconds between interstitials; the remote configuration may replace it.
  static int AdsPauseTime() { return Statics().adsPauseTime; }
  static void SetAdsPauseTime(int seconds) { Statics().adsPauseTime = seconds; }
  // Game time of the last interstitial shown (-1: none yet).
  static float& lastAdsShownTime() { return Statics().lastAdsShownTime; }
  static Event<>& RewardedVideoFinished() { return Statics().RewardedVideoFinished; }
  static Event<>& RewardedVideoFailed() { return Statics().RewardedVideoFailed; }
  static AdsControllerStatics& Statics();

  // An interstitial unless one was shown less than AdsPauseTime seconds ago; `delay` unused.
  void ShowAdsOnGameFinished(float delay);
  void ShowAdsOnMenuBtnsClick();
  // After `delay` seconds, without the pause check.
  void ShowInterstitialAd(float delay);
  void ShowRewardedVideo(float delay);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowWithPause();
  void ShowNow();
};

}  // namespace bf
