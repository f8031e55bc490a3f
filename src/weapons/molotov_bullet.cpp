/*
 * Throws the bottle at a fixed speed, then bursts and deals damage on collision.
 */
#include "weapons/molotov_bullet.h"

#include "platform/physics/rigidbody.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {

// Both arguments are ignored, so holding the throw longer changes nothing.
void MolotovBullet::Throw(float, float) {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  rb->SetVelocity(transform()->forward() * THROW_SPEED);
  rb->AddRelativeTorque({199, 114, 298}, ForceMode::Impulse);
}

void MolotovBullet::OnCollisionEnter(const Collision&) {
  // A bottle already recycled must not burst again on another contact.
  if (!gameObject()->activeInHierarchy()) return;
  if (WeaponsPoolManager* pools = WeaponsPoolManager::instance())
    pools->ShowBulletHitFX(transform()->position(), Vector3::up(), BulletType::Grenade);
  Explode();
  DamageInRadius();  // around where the bottle broke; recycling leaves it there
}

}  // namespace bf
