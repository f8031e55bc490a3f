// A hit box of the character's body (tag "BodyPart"): a hit on it becomes damage to the
// character, scaled by the part's multiplier and told which part was struck.
#pragma once

#include "data/game_types.h"
#include "weapons/damage_reciver2.h"

namespace bf {

class CharacterMotor;

class BodyPartDmgReceiver : public DamageReciver2 {
 public:
  static constexpr const char* TAG = "BodyPart";

  float damageMultiplier = 1.0f;
  CharacterMotor* myPlayer = nullptr;  // the character above when not set
  BodyPart bodyPart = BodyPart::Body;

  void Awake() override;
  void Damage(float dmg, int fromWhom) override;
  void Heal(float val) override;
};

}  // namespace bf
