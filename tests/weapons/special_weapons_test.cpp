/*
 * Exercises the weapons that work differently from a plain gun: flame thrower, grenade launcher,
 * rocket tube, missile launcher, turret, axe and bow. Tests call the shot and swing methods
 * directly, PushBullet, PushBulletEvent and ApplyDamege, instead of waiting for the events that
 * would trigger them. Shots meant for all devices go through the character's relay; the fake one
 * records pushes, throws and stops, so a test can see what was sent as well as what was hit. The
 * aim point lives on the weapon set and has to be set before the shot.
 */
#include "content/model_kit.h"
#include "platform/core/templates.h"
#include "platform/pool/object_pool.h"
#include "weapons/arm_grenade.h"
#include "weapons/arm_grenade_launcher.h"
#include "weapons/base_melee_weapon.h"
#include "weapons/bow.h"
#include "weapons/flame_thrower_gun.h"
#include "weapons/gun_bullet.h"
#include "weapons/mini_rpg.h"
#include "weapons/missile.h"
#include "weapons/missile_turret_gun.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

class SpecialWeaponsTest : public WeaponsTest {
 protected:
  // The catalog weapon `id` drawn by a fresh character standing at the origin facing +z.
  template <class T>
  T* Drawn(const std::string& id) {
    // Fills set and relay as a side effect, so a test must call Drawn before it touches either.
    set = Character();
    set->SelectWeapon(id);
    Frames(1);
    relay = set->GetComponent<FakeRelay>();
    // Gives null when the drawn weapon is not a T, which is why most callers assert on the result
    // before using it.
    return dynamic_cast<T*>(set->CurrentWeapon.get());
  }
  Vector3 Muzzle(BaseWeaponScript* w) { return w->bulletPivots.front()->transform()->position(); }
  PlayerWeaponManager* set = nullptr;
  FakeRelay* relay = nullptr;
};

TEST_F(SpecialWeaponsTest, FlameThrowerBurnsTheFirstThingInItsConeOncePerShotEventWithoutAmmunition) {
  auto* f = Drawn<FlameThrowerGun>("flame_thrower");
  ASSERT_NE(f, nullptr);
  Transform* t = f->transform();
  HitRecorder* near = Target("near", t->position() + t->forward() * 3, {1, 1, 1});
  // The board is wider than the target in front of it, so it would be burnt if the flame went on
  // after its first hit.
  HitRecorder* behind = Target("behind", t->position() + t->forward() * 4.5f, {3, 3, 0.5f});
  HitRecorder* far = Target("far", t->position() + t->forward() * 7 + t->right() * 3, {1, 1, 1});
  int ammo = f->ammo();
  f->StartShooting(0);
  // Three shot events give exactly three hits, so StartShooting by itself deals no damage.
  for (int i = 0; i < 3; ++i) f->PushBullet();
  EXPECT_EQ(near->hits.size(), 3u);
  EXPECT_FLOAT_EQ(near->hits[0].first, f->damage());
  EXPECT_TRUE(behind->hits.empty()) << "the first line that hits stops the flame";
  EXPECT_TRUE(far->hits.empty());
  EXPECT_EQ(f->ammo(), ammo);
  // The flame deals its damage directly and spawns no bullets.
  EXPECT_TRUE(device_.world().FindObjectsOfType<GunBullet>().empty());
  EXPECT_TRUE(f->fireFlameAttack->isPlaying());
  f->StopShooting();
  EXPECT_FALSE(f->fireFlameAttack->isPlaying());
  EXPECT_TRUE(f->fireFlameIdle->isPlaying());
}

TEST_F(SpecialWeaponsTest, FlameThrowersSideLinesCatchWhatTheCentreMisses) {
  auto* f = Drawn<FlameThrowerGun>("flame_thrower");
  Transform* t = f->transform();
  // The box is 0.1 wide and centred 0.38 to the right, so it covers 0.33 to 0.43 and a line
  // straight ahead passes it by. Only a line turned to the side can reach it.
  HitRecorder* aside =
      Target("aside", t->position() + t->forward() * 4.8f + t->right() * 0.38f, {0.1f, 1, 0.6f});
  f->PushBullet();
  EXPECT_EQ(aside->hits.size(), 1u);
}

struct HoldCase {
  float hold, strength;
};

class LauncherHoldTest : public SpecialWeaponsTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(LauncherHoldTest, ThrowsOneGrenadePerPressHarderTheLongerTheButtonWasHeld) {
  auto* l = Drawn<ArmGrenadeLauncher>("arm_grenade_launcher");
  ASSERT_NE(l, nullptr);
  // The hold time is passed in at the start of the press and decides the strength of the throw
  // that follows.
  l->StartShooting(GetParam().hold);
  l->PushBullet();
  ASSERT_EQ(relay->throws.size(), 1u);
  EXPECT_FLOAT_EQ(relay->throws[0].value, GetParam().strength);
  EXPECT_EQ(relay->stops, 1) << "the press ends with the throw";
  EXPECT_EQ(l->ammo(), l->MAX_AMMO - 1);
  EXPECT_EQ(ObjectPool::CountSpawned(pools->GrenadeTemplate), 1);
}

// Strength rises evenly with the hold, from 5 at no hold to 13 at one second; half a second gives
// 5 + 8 × 0.5 = 9.
INSTANTIATE_TEST_SUITE_P(Holds, LauncherHoldTest,
                         ::testing::Values(HoldCase{0, 5}, HoldCase{0.5f, 9}, HoldCase{1, 13}));

TEST_F(SpecialWeaponsTest, EmptyLauncherDryFiresAndItsLoadedGrenadeShowsOnlyWhileItHasOne) {
  auto* l = Drawn<ArmGrenadeLauncher>("arm_grenade_launcher");
  auto* sound = l->gameObject()->AddComponent<FakeSound>();
  l->shootSound.Reset(sound);
  l->dryFireClip = "click";
  // With a single grenade loaded, the first push throws it and hides the placeholder, and the
  // second finds the launcher empty: it plays the click and throws nothing.
  l->SetAmmo(1);
  l->PushBullet();
  EXPECT_FALSE(l->grenadeBulletPlaceholder->activeSelf());
  l->PushBullet();
  EXPECT_EQ(relay->throws.size(), 1u);
  EXPECT_EQ(sound->oneShots.back(), "click");
  l->OnFindAmmo();
  EXPECT_TRUE(l->grenadeBulletPlaceholder->activeSelf());
}

TEST_F(SpecialWeaponsTest, RocketTubeSendsItsRocketAtTheAimPointThroughTheSynchronisedShot) {
  auto* rpg = Drawn<MiniRPG>("one_rocket_launcher");
  ASSERT_NE(rpg, nullptr);
  // Ten units to the right and ten ahead of the muzzle, so the rocket must turn 45 degrees from
  // the character's facing.
  set->bulletTargetPoint = Muzzle(rpg) + Vector3(10, 0, 10);
  rpg->PushBullet();
  ASSERT_EQ(relay->pushes.size(), 1u);
  // The rotation is sent as Euler angles, so it is rebuilt first and compared by the direction it
  // points in.
  Quaternion sent = Quaternion::Euler(relay->pushes[0].rot);
  EXPECT_LT(Vector3::Distance(sent * Vector3::forward(), Vector3(1, 0, 1).normalized()), 1e-3f);
  EXPECT_EQ(rpg->ammo(), 0);
  EXPECT_FALSE(rpg->missileInBarrel->activeSelf());
  auto missiles = device_.world().FindObjectsOfType<Missile>();
  // Exactly one missile shows that the shot is not fired a second time outside the relay.
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_LT(Vector3::Distance(missiles[0]->transform()->position(), relay->pushes[0].pos), 1e-4f);
  rpg->PushBullet();
  EXPECT_EQ(relay->pushes.size(), 1u) << "empty: it reloads instead";
}

TEST_F(SpecialWeaponsTest, MissileLauncherInHandsFiresOnlyThroughTheSynchronisedShot) {
  auto* w = Drawn<SyncShootGun>("missile_launcher");
  ASSERT_NE(w, nullptr);
  w->PushBullet();
  w->PushBullet();
  ASSERT_EQ(relay->pushes.size(), 2u);
  EXPECT_NE(relay->pushes[0].pos, relay->pushes[1].pos) << "its two tubes take turns";
  // Two pushes and two missiles: each synchronised shot makes one projectile and the weapon adds
  // none of its own.
  EXPECT_EQ(device_.world().FindObjectsOfType<Missile>().size(), 2u);
}

// What one shot event should cost and send for a firing type, starting from 20 rounds and four
// tubes.
struct TurretCase {
  const char* name;
  ShootType type;
  int ammoSpent, shots;
};

class TurretTest : public SpecialWeaponsTest, public ::testing::WithParamInterface<TurretCase> {};

TEST_P(TurretTest, EachShotEventSpendsOneRoundPerProjectile) {
  set = Character();
  World& world = device_.world();
  world.BeginBuild();
  GameObject* go = GameObject::Create("Turret", set->gunsContainer->transform());
  // Assembled by hand instead of drawn, with its own gun record filled in before the build ends;
  // the last check makes sure that this record is the one in use.
  auto* t = go->AddComponent<MissileTurretGun>();
  t->gunInfoOverrided.gunId = "turret";
  t->gunInfoOverrided.bulletType = BulletType::Missile_1;
  t->shootType = GetParam().type;
  // Four pivots side by side at x = 0 to 3, one unit ahead of the turret.
  for (int i = 0; i < 4; ++i)
    t->bulletPivots.emplace_back(content::AddPivot(*go, "P" + std::to_string(i), {float(i), 0, 1}));
  world.EndBuild();
  relay = set->GetComponent<FakeRelay>();
  t->SetAmmo(20);
  t->PushBulletEvent();
  // AllAtOne fires from all four pivots and leaves 16 rounds, while SingleOne and ByQueue fire one
  // projectile and leave 19.
  EXPECT_EQ(t->ammo(), 20 - GetParam().ammoSpent);
  EXPECT_EQ(relay->pushes.size(), static_cast<size_t>(GetParam().shots));
  EXPECT_EQ(t->gunInfo()->gunId, "turret") << "its own record, never the catalog's";
}

INSTANTIATE_TEST_SUITE_P(Types, TurretTest,
                         ::testing::Values(TurretCase{"SingleOne", ShootType::SingleOne, 1, 1},
                                           TurretCase{"ByQueue", ShootType::ByQueue, 1, 1},
                                           TurretCase{"AllAtOne", ShootType::AllAtOne, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwingCase {
  float distance;
  bool hit;
};

class MeleeReachTest : public SpecialWeaponsTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(MeleeReachTest, ASwingReachesOneAndAFewTenthsUnitsFromTheBlade) {
  auto* axe = Drawn<BaseMeleeWeapon>("axe");
  ASSERT_NE(axe, nullptr);
  Vector3 blade = Muzzle(axe);
  // A thin board whose near face is `distance` ahead of the blade.
  HitRecorder* target = Target("target", blade + Vector3(0, 0, GetParam().distance + 0.05f), {2, 2, 0.1f});
  // Aiming at a point far ahead keeps the swing pointing straight along +z, where the board
  // stands.
  set->bulletTargetPoint = blade + Vector3(0, 0, 50);
  axe->ApplyDamege();
  EXPECT_EQ(target->hits.size(), GetParam().hit ? 1u : 0u);
  if (GetParam().hit) {
    EXPECT_FLOAT_EQ(target->hits[0].first, axe->damagePerHit);
  }
}

// The reach lies between the last two distances: a board 1.3 ahead is struck and one 1.5 ahead is
// not.
INSTANTIATE_TEST_SUITE_P(Reach, MeleeReachTest,
                         ::testing::Values(SwingCase{0.5f, true}, SwingCase{1.3f, true},
                                           SwingCase{1.5f, false}));

TEST_F(SpecialWeaponsTest, BowNocksItsArrowAndLoosesItThroughTheSynchronisedShotWithTheBowsDamage) {
  auto* bow = Drawn<Bow>("bow");
  ASSERT_NE(bow, nullptr);
  ASSERT_TRUE(bow->arrow);
  // The nocked arrow is a display object that stays hidden until ShowArrow; the one that flies is
  // sent by PushBullet.
  EXPECT_FALSE(bow->arrow->activeSelf());
  bow->ShowArrow();
  EXPECT_TRUE(bow->arrow->activeSelf());
  // At 12 units the target is far beyond the reach of a melee swing, so a hit here has to come
  // from the flying arrow.
  HitRecorder* target = Target("target", Muzzle(bow) + Vector3(0, 0, 12), {2, 2, 1});
  set->bulletTargetPoint = Muzzle(bow) + Vector3(0, 0, 12);
  bow->PushBullet();
  bow->HideArrow();
  ASSERT_EQ(relay->pushes.size(), 1u);
  bow->ApplyDamege();  // the melee event of the same release strikes nothing more
  Seconds(1.0f);
  ASSERT_EQ(target->hits.size(), 1u);
  // The arrow carries the bow's own damagePerHit, the same field the axe uses for its swing.
  EXPECT_FLOAT_EQ(target->hits[0].first, bow->damagePerHit);
}

}  // namespace
}  // namespace bf::test
