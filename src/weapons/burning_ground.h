// The burn of a fire grenade's flames: while the fire lasts, on the thrower's device only,
// everything with a damage receiver within `radius` takes `damagePerTick` every `tick`
// seconds, credited to the thrower. Other devices' copies only burn to look at.
#pragma once

#include "platform/core/component.h"

namespace bf {

class BurningGround : public Component {
 public:
  float radius = 2.2f;
  float tick = 0.5f;
  float damagePerTick = 4;

  // Starts the burn on this device for the thrower's view id.
  void Ignite(int fromWhom);
  bool burning() const { return burning_; }

  void OnDisable() override { burning_ = false; }

 private:
  Sequence Burn();
  int fromWhom_ = 0;
  bool burning_ = false;
};

}  // namespace bf
