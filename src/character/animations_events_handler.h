// Turns the events placed in the character's animation clips into calls on the character and
// its held weapon: shots, melee hits, the grenade leaving the hand, cycle ends, reload sound
// and end, the bow's arrow. Sits on the object of the character's animator.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class CharacterAnimation;
class IAnimatedWeapon;
class CharacterMotor;
class GameObject;

// The character's actions that its clips time; implemented by the character's replication
// (found above the handler at creation) or set by the template.
class ICharacterAnimActions {
 public:
  virtual ~ICharacterAnimActions() = default;
  virtual void PushBullet() = 0;
  virtual void ApplyMeleeAttack() = 0;
  virtual void ThrowGrenadeAnimEvent() = 0;
  virtual void ThrowGrenadeAnimEventEnd() = 0;
};

class AnimationsEventsHandler : public Component {
 public:
  CharacterMotor* characterMotor = nullptr;          // template
  Ref<GameObject> grenade;                           // the hand grenade; may be absent
  CharacterAnimation* characterAnimation = nullptr;  // found on the object or above when not set
  ICharacterAnimActions* actions = nullptr;          // found above when not set

  // Every operation the handler answers, in the order of the clips' vocabulary.
  static const std::vector<std::string>& EventNames();

  void ShootEvent();
  void MeleeAttackEvent();
  void TwrowGrenadeEvent();
  void TwrowGrenadeEventEnd();
  void ShootCycleEnded();
  void PlayShootSound() {}
  void PlayReloadSound();
  void HideCurrentGun() {}
  void OnReloadFinished();
  void ShowArrow();
  void HideArrow();

  void Awake() override;

 private:
  void HideGrenade();
  IAnimatedWeapon* Weapon() const;
};

}  // namespace bf
