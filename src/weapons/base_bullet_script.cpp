/*
 * Update moves the projectile before ageing it, and both the trigger and the end of its life lead
 * to OnRecycle. OnSpawn must run at each reuse, as it restarts the age.
 */
#include "weapons/base_bullet_script.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"

namespace bf {

void BaseBulletScript::OnSpawn() {
  lifeCounter = 0;
  if (!isCollider) RaycastForTarget();
}

void BaseBulletScript::Update() {
  UpdatePosition();
  AgeCheck();
}

void BaseBulletScript::UpdatePosition() {
  Transform* t = transform();
  t->SetPosition(t->position() + t->forward() * (speed * Time::deltaTime()));
}

void BaseBulletScript::AgeCheck() {
  if (!gameObject()->activeInHierarchy()) return;  // already recycled this frame
  lifeCounter += Time::deltaTime();
  if (lifeCounter >= lifeTime) {
    OnRecycle();
    lifeCounter = 0;
  }
}

void BaseBulletScript::OnTriggerEnter(Collider*) { ShowBulletBoom(); }

void BaseBulletScript::ShowBulletBoom() { OnRecycle(); }

bool BaseBulletScript::OwnerIsLocalOrNone() const {
  NetworkView* view = parentView.get();
  // No view counts as ours, so a shot without an owner can still deal damage.
  return !view || view->isMine();
}

}  // namespace bf
