// A receiver of the on-screen stick's output (the input controller, aircraft controls).
#pragma once

#include "platform/core/math.h"

namespace bf {

class IJoystickListener {
 public:
  virtual ~IJoystickListener() = default;
  virtual void SetDelta(Vector2 delta) = 0;
};

}  // namespace bf
