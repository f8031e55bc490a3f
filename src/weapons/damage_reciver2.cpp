/*
 * Finds the hit-point owner once, on Start or at the first hit if that comes sooner, and passes
 * damage and heals on to it.
 */
#include "weapons/damage_reciver2.h"

#include "platform/physics/collider.h"

namespace bf {

void DamageReciver2::Start() { FindTarget(); }

void DamageReciver2::FindTarget() {
  // Set even when nothing is found, so a fruitless search is not repeated on every hit.
  searched_ = true;
  target_.Reset(nullptr);
  for (IDestroyable* d : gameObject()->GetComponents<IDestroyable>())
    if (auto* c = dynamic_cast<Component*>(d)) {
      target_.Reset(c);
      return;
    }
}

IDestroyable* DamageReciver2::myTarget() {
  // A hit can arrive in the frame the object was made, before its first start.
  if (!searched_) FindTarget();
  // Cast back from the stored Component; null here means the hit or heal is dropped.
  return dynamic_cast<IDestroyable*>(target_.get());
}

void DamageReciver2::Damage(float val, int fromWhom) {
  if (IDestroyable* t = myTarget()) t->ApplyDamage(val, fromWhom);
}

void DamageReciver2::Heal(float val) {
  if (IDestroyable* t = myTarget()) t->ApplyHeal(val);
}

IDamageReciver* DamageReciver2::Of(const Collider* collider) {
  if (!collider || !collider->gameObject()) return nullptr;
  return collider->gameObject()->GetComponent<IDamageReciver>();
}

}  // namespace bf
