// The match's pause window: back to the menu, resume, and the save panel of the sandbox. The
// match keeps running while it is open.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class PauseWindow;

struct PauseWindowStatics {
  PauseWindow* instance = nullptr;
};

class PauseWindow : public Component {
 public:
  static PauseWindow* instance();

  Ref<GameObject> window;  // the pause panel this component works
  Ref<GameObject> saveGamePanel;
  bool isOpened = false;  // not used

  void OnLoadMenu();
  void OnResume();
  void ShowSaveGamePanel(bool show);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace bf
