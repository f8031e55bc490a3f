/*
 * Casts a line when the damage is set, then delivers the result after the travel time. SetDamage
 * stores the value and calls RaycastForTarget, which picks the receiver and the effects and starts
 * Impact. Impact waits, hurts the target if this is the original bullet, shows the hit, and
 * recycles the bullet a frame later or after it has stayed stuck for recycleDelay seconds.
 */
#include "weapons/gun_bullet.h"

#include "platform/physics/collider.h"
#include "platform/render/trail_renderer.h"
#include "weapons/damage_reciver2.h"
#include "weapons/weapons_pool_manager.h"
#include "weapons/weapons_seams.h"

namespace bf {

IDamageReciver* GunBullet::targetDamageReciver() const {
  return dynamic_cast<IDamageReciver*>(target_.get());
}

void GunBullet::OnSpawn() {
  SetEnabled(true);
  stuck_ = false;
  if (TrailRenderer* t = tr.get()) {
    t->Clear();
    t->emitting = true;
  }
  lifeCounter = 0;
}

void GunBullet::Update() {
  if (stuck_) return;
  BaseBulletScript::Update();
  AgeCheck();  // a gun bullet ages twice as fast as its lifetime says
}

void GunBullet::SetDamage(float val) {
  // Stored first, because the cast shows this value as the damage number.
  damage = val;
  RaycastForTarget();
}

void GunBullet::RaycastForTarget() {
  // Cleared so that a miss cannot leave an earlier shot's receiver to be hurt.
  target_.Reset(nullptr);
  showHole = true;
  showBloodFX = false;
  Vector3 from = transform()->position();
  RaycastHit hit;
  if (!Physics::Linecast(from, from + transform()->forward() * RAY_DISTANCE, hit, targetLayers,
                         QueryTriggerInteraction::Collide))
    return;
  if (IDamageReciver* receiver = DamageReciver2::Of(hit.collider)) {
    showHole = false;
    if (hit.collider->CompareTag("BodyPart")) {
      showBloodFX = true;
      if (isOriginal) {
        target_.Reset(dynamic_cast<Component*>(receiver));
        if (IDamageNumbers* numbers = WeaponsSeams::Current().damageNumbers)
          numbers->ShowTextDamage(damage, hit.point);
      }
    } else {
      target_.Reset(dynamic_cast<Component*>(receiver));
    }
  }
  StopSequence(impact_);
  // Travel time to the hit point: 50 units at a speed of 100 take 0.5 s; a speed of 0 or less
  // lands the hit without travel.
  float delay = speed > 0 ? Vector3::Distance(from, hit.point) / speed : 0.0f;
  impact_ = StartSequence(Impact(Hit{hit.point, hit.normal, hit.collider}, delay));
}

RaycastHit GunBullet::HitInfo(const Hit& hit) const {
  RaycastHit info;
  info.point = hit.point;
  info.normal = hit.normal;
  // The collider is held by reference during the wait and may be null by now.
  info.collider = hit.collider.get();
  info.distance = Vector3::Distance(transform()->position(), hit.point);
  return info;
}

Sequence GunBullet::Impact(Hit hit, float delay) {
  co_await WaitSeconds{delay};
  if (IDamageReciver* receiver = targetDamageReciver(); receiver && isOriginal)
    receiver->Damage(damage, parentViewID);
  ShowBulletBoom(HitInfo(hit), showHole, showBloodFX);
  // The tracer ends where the hit effect begins; a slug stuck in a body draws no streak.
  if (TrailRenderer* t = tr.get()) {
    t->Clear();
    t->emitting = false;
  }
  // A negative delay means the bullet does not stick.
  if (recycleDelay < 0) {
    co_await WaitFrame{};
    OnRecycle();
    co_return;
  }
  if (Collider* c = hit.collider.get()) transform()->SetParent(c->transform(), true);
  stuck_ = true;
  transform()->SetPosition(hit.point);
  co_await WaitSeconds{recycleDelay};
  OnRecycle();
}

void GunBullet::ShowBulletBoom(const RaycastHit& hitInfo, bool hole, bool blood) {
  WeaponsPoolManager* pools = WeaponsPoolManager::instance();
  if (!pools) return;
  if (blood)
    pools->ShowBloodParticles(hitInfo.point, hitInfo.normal);
  else
    pools->ShowBulletHitFX(hitInfo.point, hitInfo.normal, type);
  if (hole && makesHole) pools->ShowBulletHole(hitInfo, blood);
}

void GunBullet::OnRecycle() {
  BaseBulletScript::OnRecycle();
  // Without a target, an Impact that resumes later has nobody to hurt.
  target_.Reset(nullptr);
}

}  // namespace bf
