// A match as it plays: the character template's animation fires the held weapon, the shots
// travel on the attacker's device, and the victim loses its hit points and dies everywhere.
#include <gtest/gtest.h>

#include "character/animated_weapon_adapter.h"
#include "character/character_animation.h"
#include "character/character_template.h"
#include "character/net_fixture.h"
#include "data/data_model.h"
#include "data/storage_controller.h"
#include "platform/core/transform.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf::test {
namespace {

class IntegrationShotTest : public NetCharacterTest {
 public:
  // A player whose device holds the catalog, as the game's menu puts it there: the weapons read
  // their damage from it.
  Device& Player(const std::string& name, GameMode mode) {
    Device& d = NetCharacterTest::Player(name, mode);
    sim.On(d, [] { GameObject::Create("DataModel")->AddComponent<DataModel>(); });
    return d;
  }
  // Puts `victim` a few metres in front of `attacker`, facing it.
  void StandInFront(Device& attacker, Device& victim, float distance) {
    Vector3 at = CharacterOf(victim, attacker)->transform()->position();
    Vector3 forward = CharacterOf(victim, attacker)->transform()->forward();
    sim.On(victim, [&] {
      Ours(victim)->transform()->SetPositionAndRotation(at + forward * distance,
                                                        Quaternion::LookRotation(-forward, Vector3::up()));
    });
  }
  // The attacker looks and aims at the chest of the victim's character as its device sees it.
  void AimAt(Device& attacker, Device& victim) {
    CharacterMotor* target = CharacterOf(attacker, victim);
    sim.On(attacker, [&] {
      CharacterMotor* me = Ours(attacker);
      Vector3 chest = target->transform()->position() + Vector3{0, 1.2f, 0};
      Vector3 flat = chest - me->transform()->position();
      flat.y = 0;
      me->transform()->SetRotation(Quaternion::LookRotation(flat, Vector3::up()));
      me->TargetAndLookPoint = chest;
      me->gameObject()->GetComponent<PlayerWeaponManager>()->bulletTargetPoint = chest;
    });
  }
};

TEST_F(IntegrationShotTest, TheWeaponChosenForTheSkinIsDrawnAtSpawn) {
  Device& a = Player("alpha", GameMode::PvP);
  sim.On(a, [] {
    const std::string skin = CharacterTemplates::DefaultTemplateName();
    StorageController::SetSelectedPlayer(skin);
    StorageController::SetPlayerSelectedGun(skin, "smg");
  });
  ASSERT_TRUE(Match({&a}));
  BaseWeaponScript* drawn = Ours(a)->gameObject()->GetComponent<PlayerWeaponManager>()->CurrentWeapon.get();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->gunId(), "smg");
}

TEST_F(IntegrationShotTest, HoldingFireOnAnotherPlayerKillsItAndCreditsTheShooterEverywhere) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  // The template gives every character its animation and the animation its weapon set.
  for (Device* d : {&a, &b}) {
    auto* anim = Ours(*d)->gameObject()->GetComponentInChildren<CharacterAnimation>(true);
    ASSERT_NE(anim, nullptr) << d->name();
    // The starting weapon is drawn by the weapon set as the character wakes.
    ASSERT_NE(anim->CurrentWeapon(), nullptr) << d->name();
  }
  StandInFront(a, b, 6.0f);
  sim.Run(30);
  float full = Ours(b)->HP();
  ASSERT_GT(full, 0);

  AimAt(a, b);
  sim.On(a, [&] { Ours(a)->StartShoot(1.0f); });
  bool hurt = false;
  int frame = 0;
  bool dead = sim.RunUntil(
      [&] {
        AimAt(a, b);
        // A single-shot weapon fires once per press: press again once its cycle is over.
        if (++frame % 30 == 0)
          sim.On(a, [&] {
            Ours(a)->StopShooting();
            Ours(a)->StartShoot(1.0f);
          });
        hurt = hurt || Ours(b)->HP() < full;
        return !Ours(b)->IsAlive();
      },
      30 * FPS);
  sim.On(a, [&] { Ours(a)->StopShooting(); });
  auto* gun = Ours(a)->gameObject()->GetComponent<PlayerWeaponManager>()->CurrentWeapon.get();
  auto* animA = Ours(a)->gameObject()->GetComponentInChildren<CharacterAnimation>(true);
  EXPECT_TRUE(hurt)
      << "no shot of alpha reached bravo; " << gun->gunId() << " ammo " << gun->ammo() << " shot "
      << gun->shootedBulletsCount << " attack " << animA->IsInAttackMode() << " dist "
      << (Ours(a)->transform()->position() - CharacterOf(a, b)->transform()->position()).magnitude();
  ASSERT_TRUE(dead) << "bravo still has " << Ours(b)->HP();
  sim.Run(30);
  for (Device* d : {&a, &b}) {
    EXPECT_FALSE(CharacterOf(*d, b)->IsAlive()) << d->name();
    EXPECT_EQ(CharacterOf(*d, b)->lastKillerId, Ours(a)->ViewId()) << d->name();
    EXPECT_EQ(CharacterOf(*d, b)->playerInfo.deathCount, 1) << d->name();
    EXPECT_EQ(CharacterOf(*d, a)->fragsCount, 1) << d->name();
  }
}

}  // namespace
}  // namespace bf::test
