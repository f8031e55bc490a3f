// The loading overlay of the menu scene: hides the menu behind its window until the catalog
// has finished its load step, showing the progress in percent.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace bf {

class LoadingScene : public Component {
 public:
  Ref<GameObject> myWindow;         // the loading window
  Ref<GameObject> menuSceneCanvas;  // the menu's canvas, activated when loading ends
  std::string persent;              // the percentage label's text ("42%")

  void Awake() override;

  void OnTemplatesLoaded();
  void LoagingProgress(int val);
};

}  // namespace bf
