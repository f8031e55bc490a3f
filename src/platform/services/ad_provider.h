// An advertisement network as the game sees it: interstitials and rewarded videos, and the
// outcome of each rewarded video. The game ships a local provider (its own house
// advertisement); another network can be plugged in behind the same interface.
#pragma once

#include <functional>

namespace bf {

class IAdProvider {
 public:
  // `rewarded` is true when a rewarded video ran to its end (the reward is due).
  using RewardedDone = std::function<void(bool rewarded)>;

  virtual ~IAdProvider() = default;
  virtual bool IsInterstitialReady() const = 0;
  virtual bool IsRewardedReady() const = 0;
  virtual void ShowInterstitial() = 0;
  // `done` is called once, on the main loop, when the video ends or fails.
  virtual void ShowRewarded(RewardedDone done) = 0;
};

}  // namespace bf
