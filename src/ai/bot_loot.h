// What a computer player makes of battle-royale loot: which pickups are worth the walk (a heart
// only when hurt, grenades only with room for them), and which of the weapons it has gathered
// to hold: the one that deals the most damage per second, with ammunition left.
#pragma once

namespace bf {

class BaseWeaponScript;
class CharacterMotor;
class GameObject;

struct BotLoot {
  // Seconds between looks at the weapons gathered.
  static constexpr float REARM_PERIOD = 1.0f;

  // Whether `me` would take `pickup` on touching it (a pickup it cannot take would hold it
  // standing there for ever).
  static bool Useful(const CharacterMotor& me, const GameObject& pickup);
  // The best weapon of the battle royale `me` may hold now; null without one.
  static BaseWeaponScript* BestWeapon(const CharacterMotor& me);
  // Draws the best weapon when it is not in the hands already; true when it switched.
  static bool DrawBestWeapon(CharacterMotor& me);
  // How much a weapon is worth holding (damage per second; close-range weapons count less).
  static float Worth(const BaseWeaponScript& weapon);
};

}  // namespace bf
