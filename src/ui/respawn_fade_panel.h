// The short white-out over the match screen after the player's character respawns.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/tween.h"

namespace bf {

class Image;

class RespawnFadePanel : public Component {
 public:
  static constexpr float FADE_IN_ALPHA = 0.75f;
  static constexpr float FADE_IN_TIME = 0.6f;
  static constexpr float HOLD_TIME = 0.9f;
  static constexpr float FADE_OUT_TIME = 0.3f;

  Ref<Image> fadeImg;
  Tween _tweener;

  void Show();

 private:
  Sequence ShowCRT();
};

}  // namespace bf
