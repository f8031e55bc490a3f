// Turns a shop preview slowly round on its stand, so the player sees it from every side.
#pragma once

#include "platform/core/component.h"

namespace bf {

class ShopStandTurner : public Component {
 public:
  float degreesPerSecond = 30.0f;
  void Update() override;
};

}  // namespace bf
