/*
 * Decides which battle-royale pickups a bot would take and which of its gathered guns it should
 * hold. DrawBestWeapon takes its candidate from BestWeapon, which ranks the guns by Worth, and the
 * same score then decides whether the candidate beats the gun in hand by enough. Nothing is stored
 * here: the weapon set is looked up through PlayerLink when needed, and a missing set means no
 * grenade, no best weapon and no switch.
 */
#include "ai/bot_loot.h"

#include <algorithm>

#include "ai/bot_weapon_reach.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "character/life_heart.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

namespace {
constexpr float CLOSE_RANGE = 6.0f;   // metres: weapons that reach no farther count for less
// The margin keeps a bot from flipping between near equals: a held gun worth 100 stays until
// another is worth at least 115.
constexpr float SWITCH_GAIN = 1.15f;  // a better weapon by this much is worth the draw
}  // namespace

bool BotLoot::Useful(const CharacterMotor& me, const GameObject& pickup) {
  const std::string& tag = pickup.tag();
  if (tag == LifeHeart::TAG) return me.playerInfo.hitPoints < static_cast<float>(me.playerInfo.max_hp);
  if (tag == "Grenade") {
    PlayerWeaponManager* set = PlayerLink::WeaponSet(&me);
    return set && set->grenadesCount < set->MAX_GRENADES;
  }
  return true;  // weapons and ammunition are always taken
}

float BotLoot::Worth(const BaseWeaponScript& weapon) {
  auto& w = const_cast<BaseWeaponScript&>(weapon);
  // The 0.05 s floor prevents a division by zero: 10 damage every 0.1 s scores 100, and with a
  // duration of 0 it scores 200.
  float perSecond = w.damage() / std::max(w.shootDuration, 0.05f);
  return BotWeaponReach::Of(&weapon).max < CLOSE_RANGE ? perSecond * 0.5f : perSecond;
}

BaseWeaponScript* BotLoot::BestWeapon(const CharacterMotor& me) {
  PlayerWeaponManager* set = PlayerLink::WeaponSet(&me);
  if (!set) return nullptr;
  BaseWeaponScript* best = nullptr;
  for (const auto& ref : set->AllPlayerGuns()) {
    BaseWeaponScript* w = ref.get();
    if (!w || !w->isActiveBattleRoyale) continue;
    // The strict comparison keeps the earlier gun on a tie, so the choice does not depend on
    // anything but list order.
    if (!best || Worth(*w) > Worth(*best)) best = w;
  }
  return best;
}

bool BotLoot::DrawBestWeapon(CharacterMotor& me) {
  PlayerWeaponManager* set = PlayerLink::WeaponSet(&me);
  BaseWeaponScript* best = BestWeapon(me);
  BaseWeaponScript* held = PlayerLink::CurrentWeapon(&me);
  if (!set || !best || best == held) return false;
  // The margin protects only a held gun that is active for the battle royale; with empty hands or
  // any other gun, the best one is drawn at once.
  if (held && held->isActiveBattleRoyale && Worth(*best) < Worth(*held) * SWITCH_GAIN) return false;
  int index = set->IndexOf(best->gunId());
  if (index < 0) return false;
  Log::Debug("bot draws its loot: " + best->gunId());
  me.SelectWeapon(index);  // what the weapon list's button does
  return true;
}

}  // namespace bf
