// The damage plumbing every weapon delivers through: collider-side receivers and the objects
// that own hit points. `fromWhom` is the attacker's network view id; 0 means nobody.
#pragma once

namespace bf {

// Sits on a collider that can be hurt; projectiles, melee hits, explosions and zones look for it.
class IDamageReciver {
 public:
  virtual ~IDamageReciver() = default;
  virtual void Damage(float val, int fromWhom) = 0;
  virtual void Heal(float val) = 0;
};

// The object that owns hit points: characters, vehicles, guards, props, sandbox items.
class IDestroyable {
 public:
  virtual ~IDestroyable() = default;
  virtual void ApplyDamage(float val, int fromWhom) = 0;
  virtual void ApplyHeal(float val) = 0;
};

}  // namespace bf
