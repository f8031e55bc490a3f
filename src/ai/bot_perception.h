// What a computer player can see: the living enemies of the match within its sight distance
// and field of view whose chest is not hidden behind anything solid. In zombie survival the
// enemies are the zombies, never the other survivors.
#pragma once

#include <optional>
#include <vector>

#include "ai/bot_skill.h"
#include "platform/core/math.h"

namespace bf {

class BotController;
class CharacterMotor;
class Component;
class Transform;

struct BotSighting {
  CharacterMotor* target = nullptr;  // a character of the other side, or null for a zombie
  BotController* zombie = nullptr;
  Vector3 point;  // the chest, where the bot aims
  float distance = 0.0f;

  // Whichever of the two it is.
  Component* who() const;
};

struct BotPerception {
  static constexpr float CHEST_HEIGHT = 1.25f;
  static constexpr float EYE_HEIGHT = 1.62f;

  static Vector3 ChestOf(const CharacterMotor& c);
  static Vector3 ChestOf(const BotController& zombie);
  // Where to aim at a character or a zombie.
  static Vector3 ChestOf(const Component& who);
  // A character or a zombie with hit points left.
  static bool Alive(const Component* who);
  // The characters of the match `self` fights: alive, not itself, not on its team.
  static std::vector<CharacterMotor*> Enemies(const CharacterMotor& self);
  // The living zombies of this device (none outside zombie survival's maps).
  static std::vector<BotController*> Zombies();
  // Nothing solid between `eye` and `point` but parts of `self` and of `target`.
  static bool LineOfSight(Vector3 eye, Vector3 point, const CharacterMotor& self, const Transform& target);
  static bool LineOfSight(Vector3 eye, Vector3 point, const CharacterMotor& self,
                          const CharacterMotor& target);
  // The nearest enemy (or zombie) in sight from `eye` looking along `view`.
  static std::optional<BotSighting> Look(const CharacterMotor& self, Vector3 eye, Vector3 view,
                                         const BotSkill& skill);
};

}  // namespace bf
