// Drives the character's animator from the character's events on every device: legs and
// footsteps from the movement input, attack, reload, grenade throw, death and respawn, the
// weapon's pose set, and the jump, climb, seat and jet-pack poses. Sits on the body's model
// object (a child of the character) next to its animator.
#pragma once

#include <functional>
#include <string>

#include "character/character_seams.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Animator;
class CharacterMotor;
class GameObject;
class NetworkView;

// The held weapon as the animation sees it.
class IAnimatedWeapon {
 public:
  virtual ~IAnimatedWeapon() = default;
  virtual std::string gunId() const = 0;
  virtual bool isReloading() const = 0;
  virtual bool isLoopShooting() const = 0;
  virtual bool hasShootCycle() const = 0;
  virtual bool continueSootAfterReload() const = 0;
  virtual void OnReload() = 0;
  virtual void OnShootCycleEnded() = 0;
  virtual void PlayReloadSound() = 0;
  virtual void OnReloadFinished() = 0;
  virtual void ShowArrow() {}  // bows only
  virtual void HideArrow() {}
};

// The character's weapon set as the animation sees it; implemented by a component of the
// character (found above the animation at creation) or set by the template.
class IAnimatedWeaponSet {
 public:
  virtual ~IAnimatedWeaponSet() = default;
  virtual IAnimatedWeapon* CurrentWeapon() = 0;
  virtual float WeaponIndexForAnimator() = 0;
  virtual Event<>& WeaponSwitched() = 0;
};

class CharacterAnimation : public Component, public ICharacterAnimation {
 public:
  CharacterMotor* characterMotor = nullptr;  // template
  Animator* animator = nullptr;              // the object's own when not set
  float bufSpeedK1 = 0.5f, bufSpeedK2 = 0.5f;
  Ref<GameObject> grenade;                // the hand grenade shown during a throw; may be absent
  IAnimatedWeaponSet* weapons = nullptr;  // found above at creation when not set

  // "Speed_f" of a movement input: forward or right 1, backward or left 0, none 0.5.
  static float SpeedKOf(Vector2 moveNormalDir);

  void Shoot();
  void UnShoot();
  void ShootCycleEnded();
  void OnDie();
  void OnRespawn() override;
  void Jump() override;
  void OnStartFlyingOnJetpack() override;
  void OnWeaponSwitched();
  void SetSpineEulers(float x);
  void SetGunIndex(float index);
  void SetSpeedK(float k);
  void ThrowGrenade();
  void ReloadR();
  bool IsInAttackMode() const;
  void EnterPauseMode() override;
  void JumpRPC();
  void OnStartFlyingOnJetpackRPC() {}
  void OnGround() {}
  void OnGroundRPC() {}
  void PlayMenuState() {}

  Transform* topBody() override { return topBody_; }
  void SetTopBody(Transform* t) { topBody_ = t; }
  IAnimatedWeapon* CurrentWeapon() const { return weapons ? weapons->CurrentWeapon() : nullptr; }
  // The per-frame step with a given movement input (the frame hook passes the character's).
  void UpdateAtimatorParams(Vector2 moveNormalDir);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Play(const char* state);
  void SetAttack(bool value);
  void UpdatePoseFlags();
  void SetFootsteps(bool walking);
  void EnableBoneRotations(bool enable, bool spines);
  GameObject* CharacterRoot() const;
  bool IsMine() const;

  Transform* topBody_ = nullptr;
  NetworkView* view_ = nullptr;
};

}  // namespace bf
