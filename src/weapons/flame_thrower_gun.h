// The flame thrower: a short cone of fire instead of projectiles. Each shot event of its firing
// animation checks four short lines through the cone (centre, left, right, top) and burns the
// first thing they meet; an idle pilot flame burns while it is not firing. Uses no ammunition.
#pragma once

#include <array>

#include "platform/core/object.h"
#include "weapons/base_weapon_script.h"

namespace bf {

class ParticleSystem;

class FlameThrowerGun : public BaseWeaponScript {
 public:
  static constexpr float START_OFFSET = 0.25f;  // lines start this far ahead of the weapon
  static constexpr float SPREAD = 0.4f;         // side and top lines end this far off the axis

  Ref<ParticleSystem> fireFlameAttack, fireFlameIdle;
  float attackDist = 5;

  void OnEnable() override;
  void PushBullet() override;
  void StopShooting() override;

  // Where the four lines end for the weapon's current pose, in the order they are tried.
  std::array<Vector3, 4> LineEnds() const;

 private:
  void BurnFirstHit();
};

}  // namespace bf
