// Turns the raw input queued since the last frame into this frame's input state, at the start
// of every frame's input phase.
#pragma once

#include "platform/core/device_system.h"

namespace bf {

class InputSystem : public DeviceSystem {
 public:
  static constexpr int PRIORITY = -100;
  int Priority() const override { return PRIORITY; }
  void ReadInput() override;
};

}  // namespace bf
