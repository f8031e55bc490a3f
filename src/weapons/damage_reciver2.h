// Collider-side damage receiver that forwards hits and heals to the hit-point owner on the same
// object. The character's body-part receivers derive from it.
#pragma once

#include "platform/core/component.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class Collider;

class DamageReciver2 : public Component, public IDamageReciver {
 public:
  void Start() override;
  void Damage(float val, int fromWhom) override;
  void Heal(float val) override;

  // The hit-point owner on this object, or null (then damage and heals are ignored).
  IDestroyable* myTarget();

  // The receiver on a hit collider's object, or null.
  static IDamageReciver* Of(const Collider* collider);

 private:
  void FindTarget();
  Ref<Component> target_;
  bool searched_ = false;
};

}  // namespace bf
