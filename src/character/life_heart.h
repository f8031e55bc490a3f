// The health pickup (tag "Life"): when it appears it grows from nothing to its own size over
// two seconds. The character that touches it takes the heal (PickupCollector).
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class LifeHeart : public Component {
 public:
  static constexpr const char* TAG = "Life";
  static constexpr float GROW_TIME = 2.0f;

  void Start() override;

 private:
  Sequence GrowCRT();
  Vector3 fullScale_;
};

}  // namespace bf
