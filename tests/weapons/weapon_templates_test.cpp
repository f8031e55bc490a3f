/*
 * Checks the weapon templates against the catalog, and the projectile and effect templates against
 * the pools that hand them out. The weapon tests instantiate templates by name and compare the
 * component they find with its catalog entry and expected class. The pool tests go through the
 * pool manager of the fixture, then count spawned and waiting objects to see that nothing is lost
 * and that effects come back in time.
 */
#include "data/catalog.h"
#include "platform/core/templates.h"
#include "weapons/arm_grenade_launcher.h"
#include "weapons/base_melee_weapon.h"
#include "weapons/bow.h"
#include "weapons/flame_thrower_gun.h"
#include "weapons/grenade_gun.h"
#include "weapons/gun_bullet.h"
#include "weapons/mini_rpg.h"
#include "weapons/missile.h"
#include "weapons/sniper_rifle.h"
#include "weapons/sync_shoot_gun.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

// Adds nothing to the shared fixture; the separate name gives these tests a suite of their own.
class WeaponTemplatesTest : public WeaponsTest {};

TEST_F(WeaponTemplatesTest, EveryCatalogWeaponBuildsWithItsFamilyMuzzlesAndValues) {
  // The loop below only visits catalog entries, so a registered weapon name with no entry would go
  // unnoticed without this comparison of counts.
  ASSERT_EQ(WeaponTemplates::WeaponNames().size(), catalog->Weapons.size());
  for (const auto& t : catalog->Weapons) {
    SCOPED_TRACE(t->templateName);
    ASSERT_TRUE(ObjectTemplates::Exists(t->templateName));
    GameObject* go = ObjectTemplates::Instantiate(t->templateName, {}, Quaternion::identity());
    auto* w = go->GetComponent<BaseWeaponScript>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->gunId(), t->shopId());
    // A weapon always has at least one muzzle: a muzzleCount of 0 gives max(1, 0) = 1 pivot, and a
    // count of 3 gives 3.
    EXPECT_EQ(static_cast<int>(w->bulletPivots.size()), std::max(1, t->muzzleCount));
    EXPECT_EQ(w->MAX_AMMO, t->MAX_AMMO);
    EXPECT_EQ(w->ammo(), t->MAX_AMMO);
    EXPECT_EQ(w->shootType, t->shootType);
    // The bullet type is compared with the gun config found by shop id, not with the template
    // entry the other values come from.
    EXPECT_EQ(w->bulletType, catalog->GetGunConfig(t->shopId())->bulletType);
    EXPECT_TRUE(w->fpsCameraPivot);
    // Comparing two booleans checks both directions: a melee weapon must derive from
    // BaseMeleeWeapon, and a weapon of another class must not.
    EXPECT_EQ(w->weaponClass == WeaponClass::Melee, dynamic_cast<BaseMeleeWeapon*>(w) != nullptr);
  }
}

TEST_F(WeaponTemplatesTest, FamiliesMapToTheirClasses) {
  auto family = [](const std::string& name) {
    return ObjectTemplates::Instantiate(name, {}, Quaternion::identity())->GetComponent<BaseWeaponScript>();
  };
  // The component is fetched through its base class, so the cast reveals the concrete type. It
  // also succeeds for a class derived further from the one named.
  EXPECT_TRUE(dynamic_cast<SniperRifle*>(family("sniper_rifle")));
  EXPECT_TRUE(dynamic_cast<GrenadeGun*>(family("grenade_gun")));
  EXPECT_TRUE(dynamic_cast<SyncShootGun*>(family("missile_launcher")));
  EXPECT_TRUE(dynamic_cast<Chainsaw*>(family("chainsaw")));
  EXPECT_TRUE(dynamic_cast<Bow*>(family("bow")));
  EXPECT_TRUE(dynamic_cast<FlameThrowerGun*>(family("flame_thrower")));
  EXPECT_TRUE(dynamic_cast<ArmGrenadeLauncher*>(family("arm_grenade_launcher")));
  EXPECT_TRUE(dynamic_cast<MiniRPG*>(family("one_rocket_launcher")));
  // Every class the catalog may name is built as itself.
  for (const std::string& script : KnownWeaponScripts())
    EXPECT_TRUE(WeaponTemplates::HasWeaponScript(script)) << script;
}

TEST_F(WeaponTemplatesTest, EveryPoolTemplateExistsAndProjectilesCarryTheirKind) {
  // Names are read from the pool manager's own fields, so the test follows a renamed template
  // without being edited.
  const std::vector<std::string> names = {pools->GunBulletTemplate,
                                          pools->Missile_1Template,
                                          pools->GrenadeTemplate,
                                          pools->SmokeGrenadeTemplate,
                                          pools->MolotovGrenadeTemplate,
                                          pools->ArrowTemplate,
                                          pools->BlasterBulletTemplate,
                                          pools->GrenadeGunBulletTemplate,
                                          pools->bulletHoleTemplate,
                                          pools->playerHitBulletHole,
                                          pools->bloodParticlesTemplate,
                                          pools->bulletParticlesTemplate,
                                          pools->missile1ExplosionTemplate,
                                          pools->grenadeExplosionTemplate,
                                          pools->smokeGrenadeExplosionTemplate,
                                          pools->molotovGrenadeExplosionTemplate,
                                          pools->carFire,
                                          pools->carExplosion,
                                          pools->PlayerKillFXs[0]};
  for (const std::string& n : names) EXPECT_TRUE(ObjectTemplates::Exists(n)) << n;
  // These are the kinds that Shoot turns into projectiles. Each must carry the kind it was asked
  // for, since the pool manager picks the template from that value.
  for (auto type : {BulletType::GunBullet, BulletType::Missile_1, BulletType::Grenade, BulletType::Arrow,
                    BulletType::BlasterBullet, BulletType::GrenadeGunBullet}) {
    BaseBulletScript* b = pools->Shoot(type, {}, Quaternion::identity(), nullptr, true);
    ASSERT_TRUE(b) << EnumName(type);
    EXPECT_EQ(b->type, type);
    EXPECT_EQ(b->gameObject()->layer(), LayerMask::IgnoreRaycastLayer);
  }
  // Smoke grenades are not shot: Shoot answers null for them although their template exists.
  // SpawnGrenade takes the kind as a raw number and returns null for one it does not make, as 0
  // shows.
  EXPECT_EQ(pools->Shoot(BulletType::SmokeGrenade, {}, Quaternion::identity(), nullptr, true), nullptr);
  EXPECT_TRUE(pools->SpawnGrenade({}, Quaternion::identity(), 4));
  EXPECT_FALSE(pools->SpawnGrenade({}, Quaternion::identity(), 0));
  // Waiting and spawned bullets together make up the whole pool, so the sum holds although the
  // loop above took a gun bullet out: 29 waiting and 1 spawned still give 30.
  EXPECT_EQ(
      ObjectPool::CountWaiting(pools->GunBulletTemplate) + ObjectPool::CountSpawned(pools->GunBulletTemplate),
      30);
}

TEST_F(WeaponTemplatesTest, HitEffectsReturnToTheirPoolsAfterTheirLifetime) {
  pools->ShowBulletHitFX({0, 0, 0}, Vector3::up(), BulletType::GunBullet);
  EXPECT_EQ(ObjectPool::CountSpawned(pools->bulletParticlesTemplate), 1);
  // The surface normal passed in points straight up, so the effect's up axis must have a y of
  // exactly 1, with no tolerance for rotation error.
  EXPECT_EQ(pools->bulletParticles->transform()->up().y, 1.0f);
  pools->ShowBloodParticles({0, 0, 0}, Vector3::up());
  // The two effects live for different times. At 0.9 s the bullet particles are back in their pool
  // while the blood is still out; the blood must be back by 0.9 + 0.2 = 1.1 s.
  Seconds(0.9f);
  EXPECT_EQ(ObjectPool::CountSpawned(pools->bulletParticlesTemplate), 0);
  EXPECT_EQ(ObjectPool::CountSpawned(pools->bloodParticlesTemplate), 1);
  Seconds(0.2f);
  EXPECT_EQ(ObjectPool::CountSpawned(pools->bloodParticlesTemplate), 0);
  GameObject* kill = pools->PlayPlayerKillFX();
  ASSERT_TRUE(kill);
  // The kill effect is checked by its active flag instead of a pool count: it must have switched
  // itself off within two seconds.
  Seconds(2.0f);
  EXPECT_FALSE(kill->activeSelf());
}

}  // namespace
}  // namespace bf::test
