// A rocket: flies straight and explodes on touching anything solid that is not its own
// launcher, hurting every receiving collider within `damageRadius` with the full damage.
#pragma once

#include "weapons/base_bullet_script.h"

namespace bf {

class Missile : public BaseBulletScript {
 public:
  float damageRadius = 5;

  void OnTriggerEnter(Collider* other) override;
  void ShowBulletBoom() override;
  virtual void DamageInRadius();

 protected:
  // The collider's object carries the firing owner's network view.
  bool IsOwnCollider(const Collider* c) const;
  void Explode();
};

}  // namespace bf
