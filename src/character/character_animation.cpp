/*
 * Turns game events into animator parameters and direct state changes. Movement is polled in each
 * update and passed on when it changes, while the seat, climb and flight flags are written every
 * time. Attacks combine two means: playing a state switches at once, and the attack flag decides
 * whether the graph repeats the cycle or leaves it. The network view, when present, carries jump
 * and reload calls between devices.
 */
#include "character/character_animation.h"

#include "character/bone_rotation.h"
#include "character/character_anim_graph.h"
#include "character/character_audio_controller.h"
#include "character/character_motor.h"
#include "character/character_seams.h"
#include "content/character_model.h"
#include "content/model_kit.h"
#include "platform/anim/animator.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"

namespace bf {

// y is tested before x, so a diagonal counts as forward or backward: (-1, 1) gives 1 and (1, -1)
// gives 0.
float CharacterAnimation::SpeedKOf(Vector2 d) {
  if (d.y > 0) return 1.0f;
  if (d.y < 0) return 0.0f;
  if (d.x > 0) return 1.0f;
  if (d.x < 0) return 0.0f;
  return 0.5f;
}

void CharacterAnimation::Awake() {
  GameObject* go = gameObject();
  if (!animator) animator = go->GetComponentInChildren<Animator>(true);
  if (!topBody_)
    if (GameObject* top = content::FindDeep(*go, content::character_parts::TOP_BODY))
      topBody_ = top->transform();
  view_ = go->GetComponentInParent<NetworkView>();
  if (!weapons) weapons = go->GetComponentInParent<IAnimatedWeaponSet>();
  if (weapons) weapons->WeaponSwitched().Subscribe(this, [this] { OnWeaponSwitched(); });
  if (view_) {
    view_->RegisterRPC("ReloadR", this, [this] { ReloadR(); });
    view_->RegisterRPC("JumpRPC", this, [this] { JumpRPC(); });
    view_->RegisterRPC("OnStartFlyingOnJetpackRPC", this, [this] { OnStartFlyingOnJetpackRPC(); });
    view_->RegisterRPC("OnGroundRPC", this, [this] { OnGroundRPC(); });
  }
}

void CharacterAnimation::OnDestroy() {
  // The registered handlers capture this object, so they must go before it does.
  if (view_) view_->UnregisterRPCs(this);
}

void CharacterAnimation::Update() {
  if (characterMotor) UpdateAtimatorParams(characterMotor->moveNormalDir);
  UpdatePoseFlags();
}

void CharacterAnimation::UpdateAtimatorParams(Vector2 moveNormalDir) {
  // The previous value is kept to detect a change: going from 0.5 to 1 starts the footsteps once,
  // and later frames with 1 return early.
  bufSpeedK2 = bufSpeedK1;
  bufSpeedK1 = SpeedKOf(moveNormalDir);
  if (bufSpeedK1 == bufSpeedK2) return;
  SetFootsteps(bufSpeedK1 != 0.5f);
  if (animator && animator->gameObject()->activeInHierarchy()) animator->SetFloat(anim::SPEED, bufSpeedK1);
}

void CharacterAnimation::SetFootsteps(bool walking) {
  auto* steps = characterMotor ? dynamic_cast<ICharacterSound*>(characterMotor->footstepsAudio) : nullptr;
  if (!steps) return;
  steps->SetLoop(walking);
  if (walking) steps->Play();
}

// Seat, climbing volume and jet pack come from the character on every device.
void CharacterAnimation::UpdatePoseFlags() {
  if (!animator || !characterMotor) return;
  // The names cross here: isFly drives the climbing pose, and isJetFlying the flying one.
  animator->SetBool(anim::SIT, characterMotor->isInCar);
  animator->SetBool(anim::CLIMB, characterMotor->isFly);
  animator->SetBool(anim::FLY, characterMotor->isJetFlying);
}

void CharacterAnimation::Play(const char* state) {
  if (animator) animator->Play(state);
}

void CharacterAnimation::SetAttack(bool value) {
  if (animator) animator->SetBool(anim::IS_ATTACK, value);
}

bool CharacterAnimation::IsInAttackMode() const { return animator && animator->GetBool(anim::IS_ATTACK); }

void CharacterAnimation::Shoot() {
  Play(anim::TOP_ATTACK);
  SetAttack(true);
}

void CharacterAnimation::UnShoot() {
  IAnimatedWeapon* weapon = CurrentWeapon();
  if (!weapon) return;
  // A closed cycle finishes by itself; a looping one stops here.
  if (!weapon->isReloading() && weapon->isLoopShooting() && !weapon->hasShootCycle()) Play(anim::TOP_IDLE);
  SetAttack(false);
}

void CharacterAnimation::ShootCycleEnded() {
  IAnimatedWeapon* weapon = CurrentWeapon();
  auto& autoshoot = CharacterSeams::Current().autoshootEnabled;
  // With autoshoot on and the character still shooting, the flag stays set and the graph repeats
  // the cycle. In the other cases the flag is cleared; the end of autoshooting or of a closed,
  // non-looping cycle also jumps to idle at once.
  if (autoshoot && autoshoot()) {
    if (characterMotor && characterMotor->isNowShooting) return;
    Play(anim::TOP_IDLE);
  } else if (weapon && weapon->hasShootCycle() && !weapon->isLoopShooting()) {
    Play(anim::TOP_IDLE);
  }
  SetAttack(false);
}

void CharacterAnimation::ReloadR() {
  IAnimatedWeapon* weapon = CurrentWeapon();
  // The flag is settled before the reload plays because it decides the exit: still set, the graph
  // returns to Attack; cleared, it goes to Idle. A character that was not attacking does not start
  // here.
  if (IsInAttackMode()) SetAttack(weapon && weapon->continueSootAfterReload());
  if (weapon) weapon->OnReload();
  Play(anim::TOP_RELOAD);
}

void CharacterAnimation::EnterPauseMode() {
  Play(anim::TOP_IDLE);
  SetAttack(false);
}

GameObject* CharacterAnimation::CharacterRoot() const {
  if (characterMotor) return characterMotor->gameObject();
  Transform* parent = transform()->parent();
  return parent ? parent->gameObject() : gameObject();
}

// Without a network view the character counts as this device's own.
bool CharacterAnimation::IsMine() const { return !view_ || view_->isMine(); }

void CharacterAnimation::EnableBoneRotations(bool enable, bool spines) {
  GameObject* root = CharacterRoot();
  for (BoneRotation* b : root->GetComponentsInChildren<BoneRotation>(true)) b->SetEnabled(enable);
  if (spines)
    for (SpineRotation* s : root->GetComponentsInChildren<SpineRotation>(true)) s->SetEnabled(enable);
}

void CharacterAnimation::OnDie() {
  SetAttack(false);
  Play(anim::DEATH_DEATH);
  if (animator) {
    Transform* t = animator->transform();
    Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, 0, p.z});
    animator->SetBool(anim::DEATH, true);
  }
  // Left on, BoneRotation would overwrite its bone after the animation and bend the falling pose.
  EnableBoneRotations(false, true);
}

void CharacterAnimation::OnRespawn() {
  // OnDie switches the spines off whoever owns the character, but here they come back only on
  // clones. Without a motor, ownership of the view decides.
  bool clone = characterMotor ? characterMotor->isClone : !IsMine();
  EnableBoneRotations(true, clone);
  if (animator) animator->SetBool(anim::DEATH, false);
  SetAttack(false);
  Play(anim::DEATH_ALIVE);
}

void CharacterAnimation::Jump() {
  if (animator) animator->SetTrigger(anim::JUMP);
  // Only the owner sends; JumpRPC sets the trigger on the other devices without sending again, so
  // no echo arises.
  if (view_ && view_->isMine()) view_->RPC("JumpRPC", RpcTarget::Others);
}

// Clones show their owner's jump.
void CharacterAnimation::JumpRPC() {
  if (animator) animator->SetTrigger(anim::JUMP);
}

void CharacterAnimation::OnStartFlyingOnJetpack() {
  if (view_ && view_->isMine()) view_->RPC("OnStartFlyingOnJetpackRPC", RpcTarget::Others);
}

void CharacterAnimation::OnWeaponSwitched() {
  if (!animator || !weapons) return;
  animator->SetFloat(anim::WEAPON_INDEX, weapons->WeaponIndexForAnimator());
  IAnimatedWeapon* weapon = weapons->CurrentWeapon();
  int attack =
      weapon && animator->controller() ? AttackIndexOf(*animator->controller(), weapon->gunId()) : -1;
  // A weapon with no cycle in the graph leaves the previous attack index in place.
  if (attack >= 0) animator->SetFloat(anim::ATTACK_INDEX, static_cast<float>(attack));
}

void CharacterAnimation::SetSpineEulers(float x) {
  if (!topBody_) return;
  Vector3 e = topBody_->localEulerAngles();
  topBody_->SetLocalEulerAngles({x, e.y, e.z});
}

void CharacterAnimation::SetGunIndex(float index) {
  if (animator) animator->SetFloat(anim::WEAPON_INDEX, index);
}

void CharacterAnimation::SetSpeedK(float k) {
  if (animator) animator->speed = k;
}

void CharacterAnimation::ThrowGrenade() {
  Play(anim::GRENADE_THROW);
  if (GameObject* g = grenade.get()) g->SetActive(true);
}

}  // namespace bf
