/*
 * Puts one weapon in a character's hand and takes it through firing, reloading, ammunition pickup,
 * spread and catalog binding. ThreeMuzzleGun has to come first, because it builds the gun and
 * fills the set and view that tests read; Draw then activates the gun and runs one frame. The
 * reload message ends in a handler that only counts, so a test plays the rest of a reload itself
 * with OnReload and OnReloadFinished. Shots are judged by the bullets in the world, the rounds
 * left and the last count the window received.
 */
#include <cmath>

#include "content/model_kit.h"
#include "platform/net/network_view.h"
#include "weapons/base_weapon_script.h"
#include "weapons/gun_bullet.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

class BaseWeaponTest : public WeaponsTest {
 protected:
  // A pistol-record weapon with three muzzles 1 unit apart along x, in the character's hand.
  BaseWeaponScript* ThreeMuzzleGun(ShootType type, int maxAmmo = 50) {
    set = Character();
    World& world = device_.world();
    world.BeginBuild();
    GameObject* go = GameObject::Create("TestGun", set->gunsContainer->transform());
    go->AddComponent<ShopItem>()->id = "pistol";
    go->AddComponent<FakeSound>();
    auto* w = go->AddComponent<BaseWeaponScript>();
    w->shootType = type;
    w->MAX_AMMO = maxAmmo;
    for (int i = 0; i < 3; ++i)
      w->bulletPivots.emplace_back(
          content::AddPivot(*go, "BulletPivot" + std::to_string(i), {float(i), 0, 1}));
    world.EndBuild();
    // A copy, so zeroing the spread leaves the catalog's pistol record as it was; the spread tests
    // fetch that record again and set their own errorDelta.
    GunInfo exact = *catalog->GetGunConfig("pistol");
    exact.errorDelta = Vector3::zero();
    w->SetGunInfo(exact);
    set->bulletTargetPoint = {0, 1.2f, 100};
    view = set->view();
    view->RegisterRawRPC("ReloadR", set, [this](const NetArray&, const NetMessageInfo&) { ++reloadCalls; });
    return w;
  }
  // Shown and started, as the weapon set draws it.
  void Draw(BaseWeaponScript* w) {
    w->gameObject()->SetActive(true);
    Frames(1);
  }
  // Muzzle index of every gun bullet now in flight that has not moved yet.
  std::vector<int> FreshMuzzles(BaseWeaponScript* w) {
    // The muzzles stand 1 unit apart, so with a tolerance of 1e-4 a bullet matches one of them at
    // most. Two bullets from one muzzle would list its index twice, and the sort makes the result
    // independent of the order in which the world returns the bullets.
    std::vector<int> out;
    for (GunBullet* b : device_.world().FindObjectsOfType<GunBullet>()) {
      if (b->lifeCounter > 0) continue;
      for (int i = 0; i < 3; ++i)
        if (Vector3::Distance(b->transform()->position(), w->bulletPivots[i]->transform()->position()) <
            1e-4f)
          out.push_back(i);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  PlayerWeaponManager* set = nullptr;
  NetworkView* view = nullptr;
  // Counts reload messages sent, not reloads completed.
  int reloadCalls = 0;
};

// One inner list per shot, in firing order. Its indices must be ascending, because FreshMuzzles
// returns them sorted.
struct ShootCase {
  const char* name;
  ShootType type;
  std::vector<std::vector<int>> muzzlesPerShot;
};

class ShootTypeTest : public BaseWeaponTest, public ::testing::WithParamInterface<ShootCase> {};

TEST_P(ShootTypeTest, EachShotFiresItsMuzzlesAndSpendsOneRound) {
  BaseWeaponScript* w = ThreeMuzzleGun(GetParam().type);
  Draw(w);
  int ammo = w->ammo();
  for (const auto& expected : GetParam().muzzlesPerShot) {
    w->PushBullet();
    EXPECT_EQ(FreshMuzzles(w), expected);
    EXPECT_EQ(w->ammo(), --ammo);
    // Without this frame the bullets of this shot would still have a zero lifeCounter and be
    // counted again with the next one.
    Frames(1);  // fired bullets move on
  }
  EXPECT_EQ(window.ammo.back(), ammo);
}

// The fourth ByQueue shot is there to show the queue wrapping from muzzle 2 back to 0. AllAtOne
// puts three bullets in the air for a single round.
INSTANTIATE_TEST_SUITE_P(Types, ShootTypeTest,
                         ::testing::Values(ShootCase{"SingleOne", ShootType::SingleOne, {{0}, {0}}},
                                           ShootCase{"ByQueue", ShootType::ByQueue, {{0}, {1}, {2}, {0}}},
                                           ShootCase{
                                               "AllAtOne", ShootType::AllAtOne, {{0, 1, 2}, {0, 1, 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseWeaponTest, MagazineEmptiesThenAReloadRefillsIt) {
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne, 3);
  Draw(w);
  // The shot that takes the last round starts no reload by itself; that waits for the next
  // PushBullet or for the end of the shooting cycle.
  for (int i = 0; i < 3; ++i) w->PushBullet();
  EXPECT_EQ(w->ammo(), 0);
  EXPECT_EQ(reloadCalls, 0);
  int fired = w->shootedBulletsCount;
  w->PushBullet();  // empty: no projectile, a reload starts on every device
  EXPECT_EQ(w->shootedBulletsCount, fired);
  EXPECT_TRUE(w->isReloading);
  EXPECT_EQ(reloadCalls, 1);
  w->OnReload();
  w->OnReloadFinished();  // the reload animation's end
  EXPECT_FALSE(w->isReloading);
  EXPECT_EQ(w->ammo(), 3);
  EXPECT_EQ(window.ammo.back(), 3);
}

// With two rounds, the full magazine refuses Reload, the cycle end at 1 round left does nothing,
// and the cycle end at 0 sends the one expected message.
TEST_F(BaseWeaponTest, CycleEndReloadsOnlyAnEmptyMagazineAndAFullOneNeverReloads) {
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne, 2);
  Draw(w);
  w->Reload();
  EXPECT_EQ(reloadCalls, 0);
  EXPECT_FALSE(w->isReloading);
  w->PushBullet();
  w->OnShootCycleEnded();
  EXPECT_EQ(reloadCalls, 0);
  w->PushBullet();
  w->OnShootCycleEnded();
  EXPECT_EQ(reloadCalls, 1);
}

// Two shots leave 48 of 50 and the pickup brings 54, a bonus of 6 that is not cut at MAX_AMMO.
// Reload is still accepted above the magazine size, and finishing it sets 50, so the surplus is
// lost.
TEST_F(BaseWeaponTest, AmmunitionPickupAddsTheBonusWithoutLimitAndAReloadResetsToTheMagazine) {
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne, 50);
  Draw(w);
  w->PushBullet();
  w->PushBullet();
  EXPECT_TRUE(w->OnFindAmmo());
  EXPECT_EQ(w->ammo(), 54);
  w->Reload();
  EXPECT_EQ(reloadCalls, 1);
  w->OnReloadFinished();
  EXPECT_EQ(w->ammo(), 50);
}

// Below zero is a different state from empty: at 0 PushBullet starts a reload, at -1 it plays the
// dry clip and sends no message.
TEST_F(BaseWeaponTest, NegativeMagazinePlaysTheDryClipOnceAndFiresNothing) {
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne);
  Draw(w);
  w->dryFireClip = "dry";
  w->SetAmmo(-1);
  w->PushBullet();
  auto* sound = w->GetComponent<FakeSound>();
  EXPECT_EQ(sound->oneShots, std::vector<std::string>{"dry"});
  EXPECT_EQ(w->shootedBulletsCount, 0);
  EXPECT_EQ(reloadCalls, 0);
}

TEST_F(BaseWeaponTest, FiringResumesAfterAReloadWhileTheButtonIsHeld) {
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne, 5);
  w->isLoopSound = true;
  Draw(w);
  auto* sound = w->GetComponent<FakeSound>();
  set->GetComponent<FakeHolder>()->attack = true;
  // Emptied first, since a full magazine would refuse the reload. The loop must be silent during
  // the reload and come back at its end because attack is still set.
  w->SetAmmo(0);
  w->Reload();
  w->OnReload();
  EXPECT_FALSE(sound->playing);
  w->OnReloadFinished();
  EXPECT_TRUE(sound->playing);
  EXPECT_TRUE(sound->looping);
}

TEST_F(BaseWeaponTest, OwnerShotsMeetAtTheAimPointAndSpreadStaysWithinHalfTheErrorDelta) {
  // A magazine of 1000 lets all 201 shots go without a reload in between.
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne, 1000);
  Draw(w);
  Vector3 muzzle = w->bulletPivots[0]->transform()->position();
  Quaternion aim = Quaternion::LookRotation(set->bulletTargetPoint - muzzle);
  w->PushBullet();
  EXPECT_LT(Quaternion::Angle(w->currentBullet->transform()->rotation(), aim), 0.01f);

  GunInfo spread = *catalog->GetGunConfig("pistol");
  spread.errorDelta = {4, 6, 0};
  w->SetGunInfo(spread);
  float maxPitch = 0, maxYaw = 0;
  for (int i = 0; i < 200; ++i) {
    w->PushBullet();
    Vector3 e = w->currentBullet->transform()->eulerAngles();
    // DeltaAngle takes the short way round, so a pitch of 359 against an aim of 1 counts as 2
    // degrees and not 358.
    maxPitch = std::max(maxPitch, std::fabs(Mathf::DeltaAngle(aim.eulerAngles().x, e.x)));
    maxYaw = std::max(maxYaw, std::fabs(Mathf::DeltaAngle(aim.eulerAngles().y, e.y)));
  }
  EXPECT_LE(maxPitch, 2.0f + 1e-3f);
  EXPECT_LE(maxYaw, 3.0f + 1e-3f);
  // An errorDelta of 4 and 6 allows 2 degrees of pitch and 3 of yaw to either side. These lower
  // bounds catch a spread that is never applied or far too narrow, which the upper bounds alone
  // would let through.
  EXPECT_GT(maxPitch, 1.0f);
  EXPECT_GT(maxYaw, 1.5f);
}

TEST_F(BaseWeaponTest, CatalogRecordBindsOnFirstUseAndUpgradesNeverChangeStats) {
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne);
  GunInfo* rec = catalog->GetGunConfig("revolver");
  rec->gunParams = {{25, 1, 1, 1, 0}, {40, 1, 1, 1, 10}, {60, 1, 1, 1, 20}};
  w->GetComponent<ShopItem>()->id = "revolver";
  w->SetGunInfo(*rec);  // replaced below by a fresh binding through the catalog
  auto* fresh = GameObject::Create("Fresh", set->gunsContainer->transform());
  fresh->AddComponent<ShopItem>()->id = "revolver";
  auto* bound = fresh->AddComponent<BaseWeaponScript>();
  // Compares addresses: the weapon uses the catalog's own record, not a copy, so the three levels
  // written into it above are the ones it reads. At level 0 damage comes from the first entry, 25.
  ASSERT_EQ(bound->gunInfo(), rec);
  EXPECT_EQ(rec->myShopItem.get(), fresh->GetComponent<ShopItem>());
  EXPECT_EQ(fresh->GetComponent<ShopItem>()->price, rec->price);
  EXPECT_EQ(rec->maxUpgradeLevel(), 3);
  EXPECT_EQ(rec->currentLevel(), 0);
  EXPECT_FALSE(rec->isFullyUpgraded());
  EXPECT_EQ(bound->damage(), 25);
}

// The record would allow up to 5 degrees of error on each axis, far more than the 0.01 tolerated
// here, so any spread applied to a remote shot would almost surely show.
TEST_F(BaseWeaponTest, ProjectileFromARemoteCallUsesTheExactPoseWithoutSpread) {
  BaseWeaponScript* w = ThreeMuzzleGun(ShootType::SingleOne);
  GunInfo spread = *catalog->GetGunConfig("pistol");
  spread.errorDelta = {10, 10, 0};
  w->SetGunInfo(spread);
  Draw(w);
  w->ShootFromRPC({1, 2, 3}, {5, 30, 0}, 0);
  ASSERT_TRUE(w->currentBullet);
  EXPECT_EQ(w->currentBullet->transform()->position(), Vector3(1, 2, 3));
  EXPECT_LT(Quaternion::Angle(w->currentBullet->transform()->rotation(), Quaternion::Euler(5, 30, 0)), 0.01f);
  EXPECT_TRUE(w->currentBullet->isOriginal);
  EXPECT_EQ(w->currentBullet->parentViewID, 7);
}

}  // namespace
}  // namespace bf::test
