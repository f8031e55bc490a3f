/*
 * Swaps between an idle and an attack flame, and on the owner's device deals damage by line casts.
 * Each PushBullet burns at most one receiver; StopShooting brings the idle flame back.
 */
#include "weapons/flame_thrower_gun.h"

#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "weapons/damage_reciver2.h"
#include "weapons/weapons_seams.h"

namespace bf {

void FlameThrowerGun::OnEnable() {
  BaseWeaponScript::OnEnable();
  if (ParticleSystem* idle = fireFlameIdle.get()) idle->Play();
  if (ParticleSystem* attack = fireFlameAttack.get()) attack->Stop();
}

std::array<Vector3, 4> FlameThrowerGun::LineEnds() const {
  const Transform* t = transform();
  Vector3 end = t->position() + t->forward() * attackDist;
  return {end, end + t->right() * SPREAD, end - t->right() * SPREAD, end + t->up() * SPREAD};
}

void FlameThrowerGun::PushBullet() {
  ParticleSystem* attack = fireFlameAttack.get();
  // Started only when not already playing, so repeated shot events do not restart the flame.
  if (attack && !attack->isPlaying()) {
    if (ParticleSystem* idle = fireFlameIdle.get()) idle->Stop();
    attack->Play();
  }
  isShooting = true;
  if (OwnerIsLocal()) BurnFirstHit();
}

void FlameThrowerGun::BurnFirstHit() {
  Vector3 from = transform()->position() + transform()->forward() * START_OFFSET;
  for (Vector3 to : LineEnds()) {
    RaycastHit hit;
    if (!Physics::Linecast(from, to, hit, Physics::AllLayers)) continue;
    if (IDamageReciver* receiver = DamageReciver2::Of(hit.collider))
      receiver->Damage(damage(), parentViewID());
    // The first line that meets anything ends the search, even if what it met takes no damage: a
    // wall on the centre line shields whatever the side lines would reach.
    return;
  }
}

void FlameThrowerGun::StopShooting() {
  BaseWeaponScript::StopShooting();
  if (ParticleSystem* attack = fireFlameAttack.get()) attack->Stop();
  if (ParticleSystem* idle = fireFlameIdle.get(); idle && gameObject()->activeInHierarchy()) idle->Play();
}

}  // namespace bf
