// The experience bar of the match screen: the player's level and how far its experience total
// has come toward the level's threshold.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class RectTransform;
class Text;

class PlayerLevelWidget : public Component {
 public:
  Ref<RectTransform> progressLine;
  Ref<Text> playerLevelLabel;

  void Redraw();

  void Start() override;
};

}  // namespace bf
