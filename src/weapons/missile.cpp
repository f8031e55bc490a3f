#include "weapons/missile.h"

#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "weapons/damage_reciver2.h"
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
  if (!OwnerIsLocalOrNone()) return;
  std::vector<Ref<Collider>> inRange;
  for (Collider* c : Physics::OverlapSphere(transform()->position(), damageRadius)) inRange.emplace_back(c);
  for (Ref<Collider>& ref : inRange) {
    Collider* c = ref.get();
    if (!c || IsOwnCollider(c)) continue;
    if (IDamageReciver* receiver = DamageReciver2::Of(c)) receiver->Damage(damage, parentViewID);
  }
}

}  // namespace bf
