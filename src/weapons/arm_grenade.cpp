/*
 * A throw starts the beeps and, unless the grenade explodes on contact, a fuse; whatever ends the
 * grenade stops both. Explode passes the effect kind to Blast, which shows it and deals the
 * damage, and then recycles the object. Because the object is reused, OnDisable puts back the
 * damage that the next flight starts from.
 */
#include "weapons/arm_grenade.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/net/network_view.h"
#include "weapons/blast_news.h"
#include "weapons/burning_ground.h"
#include "weapons/weapon_clips.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {

void ArmGrenade::Awake() {
  // Kept before a launcher's SetDamage can overwrite it.
  templateDamage_ = damage;
  beeper_ = GetComponent<AudioSource>();
  if (!beeper_) {
    beeper_ = gameObject()->AddComponent<AudioSource>();
    beeper_->clip = weapon_clips::Beep();
    beeper_->spatialBlend = 1;
    beeper_->volume = 0.5f;
  }
}

void ArmGrenade::Throw(float strength, float torque) {
  BaseGrenade::Throw(strength, torque);
  // With explodeOnContact there is no fuse, and OnCollisionEnter sets the grenade off.
  if (!explodeOnContact) Invoke("Explode", lifeTime, [this] { Explode(); });
  beepsPlayed = 0;
  StopSequence(crt);
  crt = StartSequence(BeepCRT());
}

Sequence ArmGrenade::BeepCRT() {
  for (float wait : BEEP_WAITS) {
    Beep();
    co_await WaitSeconds{wait};
  }
}

void ArmGrenade::Beep() {
  ++beepsPlayed;
  if (beeper_) beeper_->Play();
}

void ArmGrenade::Blast(BulletType effect) {
  StopSequence(crt);
  // Explode can come before the fuse ends, and the pending call must not outlive it.
  CancelInvoke("Explode");
  Vector3 at = transform()->position();
  WeaponsPoolManager* pools = WeaponsPoolManager::instance();
  if (pools) pools->ShowBulletHitFX(at, Vector3::up(), effect);
  // Zero damage still reaches DamageInRadius below but sends no news.
  if (damage > 0) BlastNews::Tell(at, damageRadius);
  DamageInRadius();
  // The thrower's device also burns whoever walks into the flames.
  GameObject* fire = pools && effect == BulletType::MolotovGrenade ? pools->fx.get() : nullptr;
  if (fire && OwnerIsLocalOrNone())
    if (auto* burn = fire->GetComponent<BurningGround>())
      burn->Ignite(parentView ? parentView->viewID() : parentViewID);
}

void ArmGrenade::Explode() {
  if (!gameObject()->activeInHierarchy()) return;  // already exploded this step
  Blast(type);
  OnRecycle();
}

void ArmGrenade::OnDisable() {
  // Recycled: no fuse or beep may outlive the throw.
  CancelInvoke("Explode");
  StopSequence(crt);
  damage = templateDamage_;
}

}  // namespace bf
