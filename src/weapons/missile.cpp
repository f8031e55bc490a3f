/*
 * Filters contacts, then explodes: damage first, then the hit effect, then recycling, which ends
 * the rocket's flight.
 */
#include "weapons/missile.h"

#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "weapons/blast_damage.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {

bool Missile::IsOwnCollider(const Collider* c) const {
  NetworkView* view = c->gameObject()->GetComponent<NetworkView>();
  return view && view->viewID() == parentViewID;
}

void Missile::OnTriggerEnter(Collider* other) {
  if (!other || other->isTrigger() || IsOwnCollider(other)) return;
  ShowBulletBoom();
}

void Missile::ShowBulletBoom() { Explode(); }

void Missile::Explode() {
  if (!gameObject()->activeInHierarchy()) return;  // already recycled this step
  DamageInRadius();
  if (WeaponsPoolManager* pools = WeaponsPoolManager::instance())
    pools->ShowBulletHitFX(transform()->position(), Vector3::up(), type);
  OnRecycle();
}

void Missile::DamageInRadius() {
  // The effect in Explode has no such check; damage does, so that several devices showing one
  // rocket do not each apply it.
  if (!OwnerIsLocalOrNone()) return;
  BlastDamage blast{transform()->position(), damageRadius, damage, parentViewID, nullptr};
  // The launcher is spared by the blast too, not just by the contact test.
  blast.spare = [this](const Collider& c) { return IsOwnCollider(&c); };
  blast.Apply();
}

}  // namespace bf
