// An arrow: flies straight from the bow and ends in the first thing it meets, swept along its
// path each frame so that it cannot pass through a thin board. The owner's copy hurts what it
// meets with the bow's damage; its archer's own hit boxes do not stop it.
#pragma once

#include "weapons/gun_bullet.h"

namespace bf {

class Arrow : public GunBullet {
 public:
  // Arrows find their target by flying into it, not by a line cast at the shot.
  void RaycastForTarget() override {}
  void UpdatePosition() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  bool IsArchers(const Collider& c) const;
  void Meet(Collider& other);
};

}  // namespace bf
