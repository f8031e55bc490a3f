// The sandbox's barrel bomb: stands upright where it is placed and goes off 3.23 s later,
// hurting everything around it and, on the master client, blowing away the sandbox objects
// within its radius (through BlastNews::SandboxBlasted, which the sandbox answers).
#pragma once

#include "weapons/arm_grenade.h"

namespace bf {

class BigBarrelBomb : public ArmGrenade {
 public:
  static constexpr float FUSE = 3.23f;
  static constexpr float PUSH_SPEED = 15;

  void Start() override;
  void Throw(float strength, float torque) override;
  void Explode() override;
};

}  // namespace bf
