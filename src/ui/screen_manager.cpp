/*
 * Moves between menu pages by keeping one current screen and a back link in each page shown.
 * Opening B from A links B to A, so hiding B shows A again. The manager is found through a
 * per-device slot.
 */
#include "ui/screen_manager.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "ui/base_screen.h"

namespace bf {

ScreenManager* ScreenManager::instance() {
  return Device::Current().Get<ScreenManagerStatics>().instance.get();
}

void ScreenManager::Awake() {
  Ref<ScreenManager>& slot = Device::Current().Get<ScreenManagerStatics>().instance;
  // The first manager keeps the slot while it lives; a later one does not replace it.
  if (!slot) slot.Reset(this);
}

void ScreenManager::ShowScreen(BaseScreen* screen) {
  if (!screen) return;
  BaseScreen* current = currentScreen.get();
  // The link is stored before the current screen changes, since HideScreen follows it back.
  screen->previousScreen.Reset(current);
  if (current) current->Hide();
  screen->Show();
  currentScreen.Reset(screen);
}

void ScreenManager::HideScreen(BaseScreen* screen) {
  if (!screen) return;
  // A page shown before any other was current has nowhere to go back to but the main menu.
  BaseScreen* back = screen->previousScreen.get();
  if (!back) back = mainMenuScreen.get();
  if (!back) {
    Log::Warn("screen " + screen->gameObject()->name() + " has no screen to go back to; it stays");
    return;
  }
  screen->Hide();
  back->Show();
  currentScreen.Reset(back);
}

void ScreenManager::ShowLoading(bool show) {
  if (GameObject* go = loadingIndicator.get()) go->SetActive(show);
}

void ScreenManager::ShowNotEnoughMoneyPanel(bool show) {
  if (GameObject* go = notEnoughMoneyPanel.get()) go->SetActive(show);
}

bool ScreenManager::IsINMainMenu() const {
  BaseScreen* current = currentScreen.get();
  // The null check keeps two unset references from counting as the main menu.
  return current && current == mainMenuScreen.get();
}

bool ScreenManager::IsInMenuScene() { return SceneManager::ActiveSceneName() == MENU_SCENE; }

}  // namespace bf
