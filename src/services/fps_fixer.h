// Asks the platform for a steady 60 frames per second, waiting for every display refresh.
#pragma once

#include "platform/core/component.h"

namespace bf {

class FPSFixer : public Component {
 public:
  static constexpr int TARGET_FRAME_RATE = 60;
  void Start() override;
};

}  // namespace bf
