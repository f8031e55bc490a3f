// A thrown fire bottle: flies off fast with a tumble and bursts into flames where it lands.
#pragma once

#include "weapons/base_grenade.h"

namespace bf {

class MolotovBullet : public BaseGrenade {
 public:
  static constexpr float THROW_SPEED = 25;

  void Throw(float strength, float torque) override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace bf
