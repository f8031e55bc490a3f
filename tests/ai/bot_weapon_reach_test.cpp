// Which distances a computer player fires each kind of weapon at.
#include <gtest/gtest.h>

#include "ai/bot_weapon_reach.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "weapons/base_melee_weapon.h"
#include "weapons/bow.h"
#include "weapons/flame_thrower_gun.h"
#include "weapons/mini_rpg.h"

namespace bf {
namespace {

// Builds one weapon of class W on a device of its own, gives it a bullet type and asks
// BotWeaponReach whether the distance fits; the table test below compares the answers with what is
// expected. Both class and bullet type are set, because the pistol and the grenade launcher share
// BaseWeaponScript and differ in their bullets. The weapon lives only as long as the local device,
// so nothing but the answer is returned.
template <class W>
bool Fires(BulletType bullet, float distance) {
  Device device;
  Device::Scope scope(device);
  auto* w = GameObject::Create("weapon")->AddComponent<W>();
  w->bulletType = bullet;
  return BotWeaponReach::Of(w).Fits(distance);
}

TEST(BotWeaponReachTest, EachWeaponKindIsUsedOnlyAtDistancesItWorksAt) {
  struct Row {
    const char* weapon;
    float distance;
    // The weapon class is a template argument and cannot be stored in a row, so each row calls
    // Fires while the table is being built and keeps the result.
    bool fires, actual;
  };
  const Row rows[] = {
      {"axe at arm's length", 1.5f, true, Fires<BaseMeleeWeapon>(BulletType::GunBullet, 1.5f)},
      {"axe at 30 m", 30, false, Fires<BaseMeleeWeapon>(BulletType::GunBullet, 30)},
      {"flame thrower at 3 m", 3, true, Fires<FlameThrowerGun>(BulletType::GunBullet, 3)},
      {"flame thrower at 12 m", 12, false, Fires<FlameThrowerGun>(BulletType::GunBullet, 12)},
      {"rocket point-blank", 2, false, Fires<MiniRPG>(BulletType::Missile_1, 2)},
      {"rocket at 20 m", 20, true, Fires<MiniRPG>(BulletType::Missile_1, 20)},
      {"grenade launcher at 4 m", 4, false, Fires<BaseWeaponScript>(BulletType::Grenade, 4)},
      {"bow at 25 m", 25, true, Fires<Bow>(BulletType::Arrow, 25)},
      {"pistol point-blank", 1, true, Fires<BaseWeaponScript>(BulletType::GunBullet, 1)},
      {"pistol at 40 m", 40, true, Fires<BaseWeaponScript>(BulletType::GunBullet, 40)},
  };
  for (const Row& r : rows) EXPECT_EQ(r.actual, r.fires) << r.weapon;
}

}  // namespace
}  // namespace bf
