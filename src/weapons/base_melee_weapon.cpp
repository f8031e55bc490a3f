/*
 * A strike casts one line from the first pivot, or from the weapon itself if it has none, and
 * damages the receiver found for the collider it hits. The owner's strike goes toward the aim
 * point; other copies use the pivot's forward axis.
 */
#include "weapons/base_melee_weapon.h"

#include "platform/physics/collider.h"
#include "weapons/damage_reciver2.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapons_pool_manager.h"
#include "weapons/weapons_seams.h"

namespace bf {

void BaseMeleeWeapon::ApplyDamege() {
  if (IWeaponSound* s = sound()) s->PlayOneShot("");
  Transform* origin = PivotAt(0);
  if (!origin) origin = transform();
  Vector3 from = origin->position();
  Vector3 dir = origin->forward();
  if (OwnerIsLocal() && weaponSet()) {
    Vector3 toAim = weaponSet()->bulletTargetPoint - from;
    // An aim point on top of the pivot gives no direction; the zero vector then ends the strike
    // after its sound.
    dir = toAim.magnitude() < 0.00001f ? Vector3::zero() : toAim.normalized();
  }
  RaycastHit hit;
  if (dir == Vector3::zero() ||
      !Physics::Linecast(from, from + dir * HIT_DISTANCE, hit, hitLayers, QueryTriggerInteraction::Collide))
    return;
  IDamageReciver* receiver = DamageReciver2::Of(hit.collider);
  if (!receiver) return;
  if (hit.collider->CompareTag("BodyPart"))
    if (WeaponsPoolManager* pools = WeaponsPoolManager::instance())
      pools->ShowBloodParticles(hit.point, hit.normal);
  receiver->Damage(damagePerHit, parentViewID());
}

}  // namespace bf
