/*
 * Throw hands the motion to the rigidbody, and a collision ends it through Explode. The base
 * Explode only recycles; overrides add the blast and call DamageInRadius.
 */
#include "weapons/base_grenade.h"

#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "weapons/blast_damage.h"

namespace bf {

void BaseGrenade::Throw(float strength, float torque) {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  rb->SetVelocity(transform()->forward() * strength);
  rb->AddRelativeTorque({0, 0, torque}, ForceMode::Impulse);
}

void BaseGrenade::OnCollisionEnter(const Collision& collision) {
  bool hitPlayer = collision.collider && collision.collider->CompareTag("Player");
  // A player's touch sets off even a fused grenade; other contacts count only with
  // explodeOnContact.
  if (!explodeOnContact && !hitPlayer) return;
  CancelInvoke("Explode");
  Explode();
}

void BaseGrenade::Explode() { OnRecycle(); }

void BaseGrenade::DamageInRadius() {
  if (damage < 0 || !OwnerIsLocalOrNone()) return;
  // The stored ID stands in when there is no owner view.
  int from = parentView ? parentView->viewID() : parentViewID;
  BlastDamage{transform()->position(), damageRadius, damage, from, nullptr}.Apply();
}

}  // namespace bf
