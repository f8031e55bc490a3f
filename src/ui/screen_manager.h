// The menu scene's page switcher: one page at a time, the back chain of one level per page,
// and the two overlays every page shares (the loading indicator and the not-enough-coins
// panel).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class BaseScreen;
class GameObject;
class ScreenManager;

struct ScreenManagerStatics {
  Ref<ScreenManager> instance;  // a manager of an unloaded scene no longer counts
};

class ScreenManager : public Component {
 public:
  static constexpr const char* MENU_SCENE = "MainMenu";

  static ScreenManager* instance();

  Ref<BaseScreen> currentScreen;
  Ref<BaseScreen> mainMenuScreen, gameTypeSelectScreen, gameConnectionScreen, multiplayerConnectScreen,
      shopScreen, freeMoneyScreen, gamblingScreen, loadSavedGameScreen, settingsScreen, highscoresScreen,
      arenaSetupScreen;
  Ref<GameObject> loadingIndicator;
  Ref<GameObject> notEnoughMoneyPanel;

  // `screen` remembers the current page, which goes; `screen` is shown and becomes current.
  void ShowScreen(BaseScreen* screen);
  // `screen` goes and the page it was opened from comes back as the current one.
  void HideScreen(BaseScreen* screen);
  void ShowLoading(bool show);
  void ShowNotEnoughMoneyPanel(bool show);
  bool IsINMainMenu() const;
  static bool IsInMenuScene();

  void Awake() override;
};

}  // namespace bf
