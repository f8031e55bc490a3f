// Keeps its object only on a device that is not weak (expensive dressing, projectors).
#pragma once

#include "platform/core/component.h"

namespace bf {

class DisableOnWeak : public Component {
 public:
  void Start() override;
};

}  // namespace bf
