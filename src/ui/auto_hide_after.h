// Hides its own object half a second after each time it is shown (small notices).
#pragma once

#include "platform/core/component.h"

namespace bf {

class AutoHideAfter : public Component {
 public:
  static constexpr float DELAY = 0.5f;
  static constexpr const char* HIDE_CALL = "Hide";

  void OnEnable() override;
};

}  // namespace bf
