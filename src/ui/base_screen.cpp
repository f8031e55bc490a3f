/*
 * Switches a page's object on and off and leaves a page through the screen manager, when there is
 * one.
 */
#include "ui/base_screen.h"

#include "platform/core/game_object.h"
#include "ui/screen_manager.h"

namespace bf {

void BaseScreen::MoveToPreviousScreen() {
  if (ScreenManager* manager = ScreenManager::instance()) manager->HideScreen(this);
}

void BaseScreen::Show() {
  gameObject()->SetActive(true);
  transform()->SetLocalPosition({0, 0, 0});
  // Comes last, so that an override of OnShow finds the page active and centred.
  OnShow();
}

void BaseScreen::Hide() {
  gameObject()->SetActive(false);
  OnHide();
}

}  // namespace bf
