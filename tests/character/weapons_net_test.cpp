// Weapons over the service: a rocket flies the owner's path on the other device, and a hand
// grenade explodes on both devices and hurts the character beside it once, decided by the
// thrower's device.
#include "net_fixture.h"

#include <map>

#include "weapons/base_weapon_script.h"
#include "weapons/blast_news.h"
#include "weapons/missile.h"
#include "weapons/player_weapon_manager.h"

namespace bf::test {
namespace {

class WeaponsNetTest : public NetCharacterTest {
 protected:
  // The weapon set of `owner`'s character as `viewer` sees it.
  PlayerWeaponManager* SetOf(Device& viewer, Device& owner) {
    CharacterMotor* m = CharacterOf(viewer, owner);
    return m ? m->gameObject()->GetComponentInChildren<PlayerWeaponManager>(true) : nullptr;
  }
  // The one rocket in flight on `d`, or null.
  Missile* Rocket(Device& d) {
    return sim.On(d, [&]() -> Missile* {
      for (Missile* m : d.world().FindObjectsOfType<Missile>())
        if (m->gameObject()->activeInHierarchy()) return m;
      return nullptr;
    });
  }
};

TEST_F(WeaponsNetTest, ARocketFliesTheOwnersAimOnTheOtherDevice) {
  Device& a = Player("alpha", GameMode::PvP, {0.03, 0.01, 0});
  Device& b = Player("bravo", GameMode::PvP, {0.03, 0.01, 0});
  ASSERT_TRUE(Match({&a, &b}));
  sim.On(a, [&] { SetOf(a, a)->SelectWeapon("one_rocket_launcher"); });
  ASSERT_TRUE(sim.RunUntil([&] {
    BaseWeaponScript* w = sim.On(b, [&] { return SetOf(b, a)->CurrentWeapon.get(); });
    return w && w->gunId() == "one_rocket_launcher";
  }));
  Vector3 aim;
  sim.On(a, [&] {
    PlayerWeaponManager* set = SetOf(a, a);
    aim = set->FirstBulletPivot()->position() + Vector3(30, 8, 40);
    set->bulletTargetPoint = aim;
    set->CurrentWeapon->PushBullet();
  });
  ASSERT_TRUE(sim.RunUntil([&] { return Rocket(a) && Rocket(b); }, 120));
  Missile* onA = Rocket(a);
  Missile* onB = Rocket(b);
  Vector3 startA = sim.On(a, [&] {
    return onA->transform()->position() - onA->transform()->forward() * (onA->lifeCounter * onA->speed);
  });
  for (int frame = 0; frame < 20; ++frame) {
    Vector3 dirA = sim.On(a, [&] { return onA->transform()->forward(); });
    Vector3 dirB = sim.On(b, [&] { return onB->transform()->forward(); });
    Vector3 posB = sim.On(b, [&] { return onB->transform()->position(); });
    EXPECT_GT(Vector3::Dot(dirA, dirB), 0.99999f) << "frame " << frame;
    EXPECT_GT(Vector3::Dot(dirA, (aim - startA).normalized()), 0.9999f) << "toward the owner's aim";
    // The remote copy is on the owner's line, only a little behind it.
    Vector3 off = posB - startA;
    Vector3 across = off - dirA * Vector3::Dot(off, dirA);
    EXPECT_LT(across.magnitude(), 0.01f) << "frame " << frame;
    sim.Run(1);
  }
}

TEST_F(WeaponsNetTest, AGrenadeExplodesOnBothDevicesAndHurtsTheCharacterBesideItOnce) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  CharacterMotor* victim = Ours(b);
  float full = victim->HP();
  sim.Run(FPS * 4);  // past any protection after the spawn
  Vector3 beside = sim.On(b, [&] { return victim->transform()->position(); }) + Vector3(2.5f, 1.0f, 0);
  std::map<Device*, int> seen;
  std::map<Device*, Vector3> where;
  for (Device* d : {&a, &b})
    sim.On(*d, [&] {
      BlastNews::Current().Blasted.Subscribe(
          [&seen, &where, d](Vector3 at, float) { ++seen[d], where[d] = at; });
    });
  auto blasts = [&](Device& d) { return seen[&d]; };
  sim.On(a, [&] {
    Ours(a)->GetComponent<NetworkView>()->RPC("ThrowGrenadeEvR", RpcTarget::All, beside, Vector3(0, -1, 0),
                                              static_cast<uint8_t>(BulletType::Grenade));
  });
  ASSERT_TRUE(sim.RunUntil([&] { return blasts(a) == 1 && blasts(b) == 1; }, FPS * 3));
  EXPECT_LT(Vector3::Distance(where[&a], where[&b]), 0.3f) << "both devices threw the same grenade";
  sim.Run(30);
  for (Device* d : {&a, &b}) {
    EXPECT_FLOAT_EQ(CharacterOf(*d, b)->HP(), full - 60)
        << "one hit of the grenade's damage on " << d->name();
    EXPECT_EQ(blasts(*d), 1) << d->name();
  }
}

}  // namespace
}  // namespace bf::test
