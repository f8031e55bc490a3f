// The window as the weapons see it: the ammunition counter follows a real weapon's shots and
// reloads, and the grenade badges the weapon set's counts.
#include <gtest/gtest.h>

#include "content/model_kit.h"
#include "data/data_model.h"
#include "data/shop_item.h"
#include "hud_fixture.h"
#include "platform/core/world.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"
#include "weapons/weapon_templates.h"
#include "weapons/weapons_pool_manager.h"

namespace bf::test {
namespace {

// Sets a real weapon set and gun beside the match screen and checks that the screen's counters
// follow them. The constructor puts the catalog and the pools in the world and then starts the
// match, so the window exists before any gun does. Each test then calls Gun(), which fills `set`
// and returns an active weapon, acts on the weapon or the set, and reads the widgets by name.
class HudWeaponsTest : public HudTest {
 protected:
  HudWeaponsTest() {
    RegisterWeaponTemplates();
    World& world = device.world();
    world.BeginBuild();
    catalog = GameObject::Create("DataModel")->AddComponent<DataModel>();
    GameObject::Create("Pools")->AddComponent<WeaponsPoolManager>();
    world.EndBuild();
    StartMatch();
  }

  // A character root holding every catalog weapon, and a pistol-record gun of `magazine` rounds.
  BaseWeaponScript* Gun(int magazine) {
    World& world = device.world();
    world.BeginBuild();
    GameObject* root = GameObject::Create("Holder");
    // Takes the next id from the fixture's counter: the character made by StartMatch() had 100, so
    // the holder gets 101 and the two views do not clash.
    root->AddComponent<NetworkView>()->SetSceneViewID(nextViewId++);
    root->AddComponent<ShopItem>()->id = "rooster";
    GameObject* hand = GameObject::Create("WeaponHand", root->transform());
    set = WeaponTemplates::AttachWeaponSet(*root, *hand);
    GameObject* go = GameObject::Create("TestGun", set->gunsContainer->transform());
    go->AddComponent<ShopItem>()->id = "pistol";
    auto* w = go->AddComponent<BaseWeaponScript>();
    w->MAX_AMMO = magazine;
    w->bulletPivots.emplace_back(content::AddPivot(*go, "BulletPivot", {0, 0, 1}));
    // Kept inactive until it has its catalog record and the set has a point to aim at; switching
    // it on below is the last step, so the gun never runs half configured.
    go->SetActive(false);
    world.EndBuild();
    w->SetGunInfo(*catalog->GetGunConfig("pistol"));
    set->bulletTargetPoint = {0, 1.2f, 100};
    go->SetActive(true);
    // One frame with the gun active before the test reads the counter.
    Frames(1);
    return w;
  }

  DataModel* catalog = nullptr;
  // Null until Gun() has run, so a test must call that first.
  PlayerWeaponManager* set = nullptr;
};

TEST_F(HudWeaponsTest, AmmunitionFollowsShotsAndReloads) {
  BaseWeaponScript* w = Gun(3);
  EXPECT_EQ(TextOf(HudNames::AMMO), "3");
  w->PushBullet();
  EXPECT_EQ(TextOf(HudNames::AMMO), "2");
  w->PushBullet();
  w->PushBullet();
  EXPECT_EQ(TextOf(HudNames::AMMO), "0");
  w->PushBullet();  // empty: a reload starts
  // The two reload steps are called by hand, so the test need not wait out the reload time; the
  // counter goes from 0 back to the full 3.
  w->OnReload();
  w->OnReloadFinished();
  EXPECT_EQ(TextOf(HudNames::AMMO), "3");
}

TEST_F(HudWeaponsTest, GrenadeBadgesFollowTheWeaponSetsCounts) {
  // The gun itself is not used here; the call is needed because it creates `set`.
  Gun(3);
  // All three counts start from zero, so the one smoke grenade added below is the only thing to
  // show: its badge reads "1" and the badge of a zero count stays hidden.
  set->grenadesCount = 0;
  set->smokeGrenadesCount = 0;
  set->molotovGrenadesCount = 0;
  set->FindedGrenade(1, BulletType::SmokeGrenade);
  EXPECT_FALSE(Shown(HudNames::GRENADES));
  EXPECT_TRUE(Shown(HudNames::SMOKES));
  EXPECT_EQ(TextOf(HudNames::SMOKES), "1");
}

}  // namespace
}  // namespace bf::test
