// A grenade-gun shell: a missile thrown by physics along a slight upward arc, exploding on
// its first solid collision.
#pragma once

#include "weapons/missile.h"

namespace bf {

struct Collision;

class GrenadeBullet : public Missile {
 public:
  static constexpr float LIFT_DEGREES = -6.15f;

  bool explodeOnContact = true;

  void OnSpawn() override;
  void FixedUpdate() override;
  void UpdatePosition() override {}
  void OnTriggerEnter(Collider*) override {}
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void Launch();
  bool launchPending_ = false;
};

}  // namespace bf
