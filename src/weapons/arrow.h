// An arrow: flies like a gun bullet but never looks for a target, so it deals no damage itself
// (the bow's damage is its melee hit).
#pragma once

#include "weapons/gun_bullet.h"

namespace bf {

class Arrow : public GunBullet {
 public:
  void RaycastForTarget() override {}
};

}  // namespace bf
