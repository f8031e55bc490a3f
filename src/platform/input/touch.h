// One finger on the screen during a frame (the mouse's left button is finger 0 on desktop).
#pragma once

#include "platform/core/math.h"

namespace bf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // movement since the previous frame
  Vector2 rawPosition;    // where the finger first touched
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0.0f;
  int tapCount = 1;
};

}  // namespace bf
