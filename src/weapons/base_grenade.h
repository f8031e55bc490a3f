// Base of physics-thrown explosives: thrown with a speed and a spin, explodes on contact when
// told to (or on touching a player), and hurts every receiver within `damageRadius`.
#pragma once

#include "weapons/base_bullet_script.h"

namespace bf {

struct Collision;

class BaseGrenade : public BaseBulletScript {
 public:
  bool explodeOnContact = false;
  float damageRadius = 5;

  // The grenade neither moves by itself nor ages.
  void Update() override {}
  void OnTriggerEnter(Collider*) override {}
  void OnCollisionEnter(const Collision& collision) override;

  virtual void Explode();
  virtual void DamageInRadius();
  virtual void Throw(float strength, float torque);
};

}  // namespace bf
