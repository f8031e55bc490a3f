// What a computer player can see: the living enemies of the match within its sight distance
// and field of view whose chest is not hidden behind anything solid.
#pragma once

#include <optional>
#include <vector>

#include "ai/bot_skill.h"
#include "platform/core/math.h"

namespace bf {

class CharacterMotor;

struct BotSighting {
  CharacterMotor* target = nullptr;
  Vector3 point;  // the chest, where the bot aims
  float distance = 0.0f;
};

struct BotPerception {
  static constexpr float CHEST_HEIGHT = 1.25f;
  static constexpr float EYE_HEIGHT = 1.62f;

  static Vector3 ChestOf(const CharacterMotor& c);
  // The characters of the match `self` fights: alive, not itself, not on its team.
  static std::vector<CharacterMotor*> Enemies(const CharacterMotor& self);
  // Nothing solid between `eye` and `point` but parts of `self` and of `target`.
  static bool LineOfSight(Vector3 eye, Vector3 point, const CharacterMotor& self,
                          const CharacterMotor& target);
  // The nearest enemy in sight from `eye` looking along `view`.
  static std::optional<BotSighting> Look(const CharacterMotor& self, Vector3 eye, Vector3 view,
                                         const BotSkill& skill);
};

}  // namespace bf
