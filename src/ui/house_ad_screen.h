// The game's own advertisement network: a full-screen promotion of the game (bouncing title,
// cartoon chickens racing across, a tagline, a link to the store page) over everything else. A
// rewarded video counts down and then offers its reward; skipping it before the end pays
// nothing. An interstitial can be closed after a short countdown. Registered as the device's
// advertisement provider while it exists; other networks replace it by installing themselves
// instead.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ad_provider.h"

namespace bf {

class Button;
class ClickOnLinks;
class GameObject;
class RectTransform;
class Text;

class HouseAdScreen : public Component, public IAdProvider {
 public:
  static constexpr float REWARDED_SECONDS = 5.0f;
  static constexpr float INTERSTITIAL_SECONDS = 3.0f;
  static constexpr const char* CANVAS_NAME = "HouseAdCanvas";

  // The overlay under its own surviving canvas; the one that exists when called again.
  static HouseAdScreen* Create();

  bool IsInterstitialReady() const override { return !showing(); }
  bool IsRewardedReady() const override { return !showing(); }
  void ShowInterstitial() override;
  void ShowRewarded(RewardedDone done) override;

  bool showing() const { return showing_; }
  // Seconds left before the close (or reward) button appears.
  float secondsLeft() const { return secondsLeft_; }
  void OnCloseClick();
  void OnSkipClick();

  Ref<GameObject> window;
  Ref<Text> countdownLabel;
  Ref<Button> closeButton, skipButton;
  Ref<ClickOnLinks> storeLink;  // the game's store page
  Ref<RectTransform> title;
  Ref<RectTransform> racers[3];

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Open(bool rewarded);
  void Finish(bool rewarded);
  void Animate();

  bool showing_ = false;
  bool rewarded_ = false;
  float secondsLeft_ = 0.0f;
  float shownFor_ = 0.0f;
  RewardedDone done_;
};

}  // namespace bf
