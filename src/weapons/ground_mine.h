// A mine on the ground: anything that can be hurt stepping into its trigger sets it off. Every
// device shows the blast; the mine's owner deals the damage and removes the mine for everyone.
// A mine a player placed credits the placer; a map's own mine credits nobody.
#pragma once

#include "weapons/arm_grenade.h"

namespace bf {

class GroundMine : public ArmGrenade {
 public:
  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  void Explode() override;
  void Throw(float, float) override {}
  // Only the owner's device deals the blast.
  void DamageInRadius() override;
  bool exploded() const { return exploded_; }

 private:
  bool OwnedHere() const;
  bool exploded_ = false;
};

}  // namespace bf
