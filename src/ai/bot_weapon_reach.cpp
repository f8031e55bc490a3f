#include "ai/bot_weapon_reach.h"

#include "weapons/base_weapon_script.h"
#include "weapons/flame_thrower_gun.h"

namespace bf {

namespace {

constexpr float MELEE_REACH = 2.2f;   // a swing reaches 1.4 from the blade, ahead of the body
constexpr float BLAST_MARGIN = 6.5f;  // a rocket's or grenade's 4-5 unit blast, and a little more

bool Explosive(BulletType type) {
  return type == BulletType::Missile_1 || type == BulletType::Grenade || type == BulletType::GrenadeGunBullet;
}

}  // namespace

BotWeaponReach BotWeaponReach::Of(const BaseWeaponScript* weapon) {
  if (!weapon) return {};
  if (auto* flame = dynamic_cast<const FlameThrowerGun*>(weapon)) return {0, flame->attackDist * 0.9f};
  if (weapon->weaponClass == WeaponClass::Melee && weapon->bulletType != BulletType::Arrow)
    return {0, MELEE_REACH};
  if (Explosive(weapon->bulletType)) return {BLAST_MARGIN, 1e9f};
  return {};
}

}  // namespace bf
