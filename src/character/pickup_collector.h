// The pickups a character collects by touching them: ammunition, a weapon lying on the ground,
// hand grenades and the health heart. The owner's device takes what the pickup gives; every
// device removes its own copy of the pickup (pickups are not network objects).
#pragma once

#include "platform/core/component.h"

namespace bf {

class CharacterMotor;
class GameObject;
class PlayerWeaponManager;

class PickupCollector : public Component {
 public:
  static constexpr float LIFE_HEART_HEAL = 20.0f;

  void Awake() override;
  void OnTriggerEnter(Collider* other) override;

 private:
  // Whether the pickup is used up here (the owner's device may refuse it).
  bool TakeAmmo();
  bool TakeGrenade(const std::string& tag);
  bool TakeLife();
  void PlayClip(const std::string& clip);
  PlayerWeaponManager* weapons() const;

  CharacterMotor* motor_ = nullptr;
};

}  // namespace bf
