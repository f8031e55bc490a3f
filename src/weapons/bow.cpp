/*
 * Shows and hides the nocked arrow model, relays the shot, and gives the bow's damage to the
 * bullet that the incoming shot leaves in currentBullet.
 */
#include "weapons/bow.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "weapons/base_bullet_script.h"

namespace bf {

void Bow::OnEnable() {
  BaseMeleeWeapon::OnEnable();
  HideArrow();
}

void Bow::ShowArrow() {
  if (GameObject* a = arrow.get()) a->SetActive(true);
}

void Bow::HideArrow() {
  if (GameObject* a = arrow.get()) a->SetActive(false);
}

void Bow::PushBullet() {
  // Elsewhere the owner's "PushBulletRPC" brings the arrow.
  if (RelayShot(0)) isShooting = true;
}

void Bow::ShootFromRPC(Vector3 pos, Vector3 rot, float timeSince) {
  BaseMeleeWeapon::ShootFromRPC(pos, rot, timeSince);
  // Read after the base call, so the damage goes to the bullet of this shot; a null bullet is
  // passed over.
  if (BaseBulletScript* b = currentBullet.get()) b->SetDamage(damagePerHit);
}

void BowLine::LateUpdate() {
  if (GameObject* target = lookPoint.get()) transform()->LookAt(target->transform()->position());
}

}  // namespace bf
