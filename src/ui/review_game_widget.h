// The rate-the-game prompt of the main menu: every `askingLauchPeriod`-th start of the menu on
// its main page asks the player to rate the game in the store, until they say never (or the
// store has no page for the platform).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;

class ReviewGameWidget : public Component {
 public:
  static constexpr const char* YES_BUTTON = "Rate it";
  static constexpr const char* LATER_BUTTON = "Later";
  static constexpr const char* NEVER_BUTTON = "Never";

  Ref<GameObject> window;
  int askingLauchPeriod = 5;  // never 0

  static ReviewGameWidget* Create();
  static int MenuLaunchesCount();
  static bool NeverAskRate();

  void OnBtnYes();
  void OnBtnLater();
  void OnBtnNever();

  void Start() override;

 private:
  Sequence AskCRT();
};

}  // namespace bf
