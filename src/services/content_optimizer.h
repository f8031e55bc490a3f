// Scene dressing that adapts to the device's class: on a weak device the object goes when
// DestroyIfWeakDevice is set, and everything below it stops casting shadows (its blob shadows
// go too); on any other device it goes when DestroyIfStrongDevice is set.
#pragma once

#include "platform/core/component.h"

namespace bf {

class ContentOptimizer : public Component {
 public:
  bool DestroyIfWeakDevice = false;
  bool DestroyIfStrongDevice = false;

  void Start() override;

  // What Start does on a weak or a strong device.
  void Optimize(bool weakDevice);
};

}  // namespace bf
