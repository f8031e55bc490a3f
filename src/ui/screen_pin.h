// Keeps an element of one canvas over a point of another canvas's element (a counter badge on
// a button of the on-screen controls), following it when the screen changes size.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class RectTransform;

class ScreenPin : public Component {
 public:
  std::string targetName;  // looked up once it exists
  Ref<RectTransform> target;
  Vector2 targetPoint{0.85f, 0.85f};  // fraction of the target's screen rectangle

  void LateUpdate() override;
};

}  // namespace bf
