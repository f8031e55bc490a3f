// The update prompt of the main menu: when the configuration document lists a newer version of
// this game for the running platform, a card offers the store page. The document's advertising
// pause (with "AdsPeriod") is applied on the way.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;

class NewVersionChecker : public Component {
 public:
  static constexpr const char* UPDATE_BUTTON = "Update";
  static constexpr const char* NO_THANKS_BUTTON = "No thanks";

  Ref<GameObject> prompt;

  // Adds the checker with its hidden prompt to the current scene.
  static NewVersionChecker* Create();
  // What arrives as the configuration text (also called by tests).
  void OnConfigsLoaded(const std::string& text);
  void UpdateBtnClick();
  void NoThanksBtn();

  void Awake() override;
};

}  // namespace bf
