/*
 * Passes hits and healing on one body part to the character above it; damage is scaled (20 at a
 * multiplier of 1.5 arrives as 30), healing is not.
 */
#include "character/body_part_dmg_receiver.h"

#include "character/character_motor.h"
#include "platform/core/game_object.h"

namespace bf {

void BodyPartDmgReceiver::Awake() {
  if (!myPlayer) myPlayer = gameObject()->GetComponentInParent<CharacterMotor>();
}

void BodyPartDmgReceiver::Damage(float dmg, int fromWhom) {
  if (myPlayer) myPlayer->ApplyDamage(damageMultiplier * dmg, bodyPart, fromWhom);
}

void BodyPartDmgReceiver::Heal(float val) {
  if (myPlayer) myPlayer->ApplyHeal(val);
}

}  // namespace bf
