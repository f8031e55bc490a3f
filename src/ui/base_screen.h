// Base of every full-screen page of the menu: shown and hidden by the screen manager, which
// remembers for each page the page it was opened from, so that its back button returns there.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class BaseScreen : public Component {
 public:
  bool isActive = false;           // true between show and hide
  Ref<BaseScreen> previousScreen;  // the current screen when this one was last shown

  virtual void MoveToPreviousScreen();
  virtual void MoveToNextScreen() {}
  virtual void OnBackButtonClick() { MoveToPreviousScreen(); }
  virtual void OnShow() { isActive = true; }
  virtual void OnHide() { isActive = false; }
  // Activates the page at the middle of its parent, then OnShow.
  virtual void Show();
  // Deactivates the page, then OnHide.
  virtual void Hide();
};

}  // namespace bf
