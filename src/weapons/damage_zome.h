// A zone that hurts what stands in it (a toxic spill, a cold lake, an ant hill): each device
// hurts only the objects it drives, at once on entering and then every `damagePeriod` seconds
// while they stay. The zone's values may come from the map document.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class DamageReciver2;

class DamageZome : public Component {
 public:
  struct TrgTarget {
    float lastDmgTime = -10;
    Ref<DamageReciver2> damageReciver;
  };

  float damagePeriod = 1;
  float damageVal = 2;
  std::vector<TrgTarget> targets;

  void Awake() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void FixedUpdate() override;

 private:
  void DropVanished();
  // The collider's receiver when the object it belongs to is driven by this device.
  static DamageReciver2* OwnReceiver(Collider* other);
};

}  // namespace bf
