// Hit points over the service: a hit found on the attacker's device, lowered by the owner,
// death everywhere at zero, kill and assist credit, the kill line, the modes and seats that
// refuse damage, and the respawn.
#include <gtest/gtest.h>

#include <cmath>

#include "character/net_fixture.h"
#include "match/arena_script.h"
#include "platform/physics/character_controller.h"

namespace bf::test {
namespace {

// Most tests compare two copies of one character: Ours(d) is the one on its owner's device,
// CharacterOf(viewer, owner) the one another device shows. Hit runs on the attacker's device
// alone, so what is checked before the next sim.Run is local to that device, and what is checked
// after it has had frames to cross the service.
class HealthTest : public NetCharacterTest {};

TEST_F(HealthTest, AHitForExactlyTheRemainingHitPointsKillsAndTheAttackerSeesItAtOnce) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  CharacterMotor* victimOnA = CharacterOf(a, b);
  CharacterMotor* victim = Ours(b);
  float full = victim->HP();
  ASSERT_GT(full, 0);
  ASSERT_FLOAT_EQ(victimOnA->HP(), full);

  // Half of full, doubled, is exactly full, so this tests the edge where damage equals the
  // remaining hit points. A strict comparison would leave the victim alive.
  Hit(a, b, full / 2, BodyPart::Head);  // the head doubles the damage
  // The death effect shows on the attacker's device before any answer.
  EXPECT_TRUE(victimOnA->health()->killFXPlayed());
  EXPECT_TRUE(victimOnA->killFXgo);
  // The attacker's copy keeps its hit points although the death effect has played: only the owner
  // lowers them, and its answer has not come yet.
  EXPECT_FLOAT_EQ(victimOnA->HP(), full);

  sim.Run(30);
  for (Device* d : {&a, &b}) {
    CharacterMotor* v = CharacterOf(*d, b);
    EXPECT_FLOAT_EQ(v->HP(), 0) << d->name();
    EXPECT_FALSE(v->IsAlive());
    EXPECT_TRUE(v->health()->isDead());
    EXPECT_FALSE(v->characterController->enabled()) << "capsule off on " << d->name();
    EXPECT_EQ(v->lastKillerId, Ours(a)->ViewId());
    // The killer's id is the same on both devices, but it must resolve to each device's own copy
    // of alpha, so the lookup runs with that device current.
    EXPECT_EQ(sim.On(*d, [&] { return v->LastKiller(); }), CharacterOf(*d, a));
    EXPECT_EQ(v->playerInfo.deathCount, 1) << d->name();
    EXPECT_EQ(CharacterOf(*d, a)->fragsCount, 1) << d->name();
    EXPECT_EQ(CharacterOf(*d, a)->playerInfo.score, 10) << d->name();
  }
  EXPECT_TRUE(victim->health()->killFXPlayed());
  // The victim's owner wrote the kill line on every device.
  for (Device* d : {&a, &b}) {
    std::vector<std::string> lines = ChatOf(*d, b);
    // The recorder keeps only messages added with sync false. Exactly one must be there before
    // lines[0] is read, and a second would mean the kill was announced twice.
    ASSERT_EQ(lines.size(), 1u) << d->name();
    EXPECT_NE(lines[0].find(">alpha</color></b>  killed  <b><color=#"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(">bravo</color></b>"), std::string::npos);
  }

  // A dead character takes no more damage: nothing changes anywhere.
  Hit(a, b, 5);
  sim.Run(30);
  // Had the hit on the dead character counted, these would read 2.
  EXPECT_EQ(Ours(b)->playerInfo.deathCount, 1);
  EXPECT_EQ(Ours(a)->fragsCount, 1);
}

TEST_F(HealthTest, TheKillerGetsTenAndAKillTheOtherDamagerThreeAndAnAssistEveryoneCountsTheDeath) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  Device& c = Player("charlie", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b, &c}));
  float full = Ours(c)->HP();

  Hit(a, c, 30);
  sim.Run(20);
  EXPECT_FLOAT_EQ(CharacterOf(b, c)->HP(), full - 30);  // the owner told everyone
  // Takes exactly what alpha's 30 left, so bravo lands the killing hit and alpha is only a
  // damager.
  Hit(b, c, full - 30);
  sim.Run(40);

  for (Device* d : {&a, &b, &c}) {
    CharacterMotor* alpha = CharacterOf(*d, a);
    CharacterMotor* bravo = CharacterOf(*d, b);
    CharacterMotor* charlie = CharacterOf(*d, c);
    EXPECT_EQ(charlie->playerInfo.deathCount, 1) << d->name();
    // Both hitters are listed in the order of their hits, the killer included. Bravo's score still
    // stays at 10, not 13, so the killer earns no assist from its own entry.
    EXPECT_EQ(charlie->myDamagers, (std::vector<int>{alpha->ViewId(), bravo->ViewId()}));
    EXPECT_EQ(bravo->fragsCount, 1) << d->name();
    EXPECT_EQ(bravo->playerInfo.score, 10) << d->name();
    EXPECT_EQ(alpha->fragsCount, 0) << d->name();
    EXPECT_EQ(alpha->playerInfo.killAssistsCount, 1) << d->name();
    EXPECT_EQ(alpha->playerInfo.score, 3) << d->name();
  }
}

TEST_F(HealthTest, TeamMatesCannotHurtEachOtherInTeamFight) {
  Device& a = Player("alpha", GameMode::TeamFight);
  Device& b = Player("bravo", GameMode::TeamFight);
  Device& c = Player("charlie", GameMode::TeamFight);
  ASSERT_TRUE(Match({&a, &b, &c}));
  // The test rests on alpha and charlie sharing a side with bravo on the other, so it stops here
  // if the sides come out differently.
  ASSERT_EQ(Ours(a)->myTeam, Ours(c)->myTeam);
  ASSERT_NE(Ours(b)->myTeam, Ours(c)->myTeam);
  float full = Ours(c)->HP();

  Hit(a, c, 20);  // team mate
  sim.Run(20);
  EXPECT_FLOAT_EQ(Ours(c)->HP(), full);
  // A refused hit must not enter the attacker among the damagers either.
  EXPECT_TRUE(Ours(c)->myDamagers.empty());
  Hit(b, c, 20);  // the other side
  sim.Run(20);
  EXPECT_FLOAT_EQ(Ours(c)->HP(), full - 20);
}

TEST_F(HealthTest, NothingIsHurtInTheSandbox) {
  Device& a = Player("alpha", GameMode::Sandbox);
  Device& b = Player("bravo", GameMode::Sandbox);
  ASSERT_TRUE(Match({&a, &b}));
  float full = Ours(b)->HP();
  Hit(a, b, full);
  // Checked before any frame runs: the attacker's device has to know the mode itself, or it would
  // show a death that never happens.
  EXPECT_FALSE(CharacterOf(a, b)->health()->killFXPlayed());
  sim.Run(20);
  EXPECT_FLOAT_EQ(Ours(b)->HP(), full);
}

// Falling off the map kills once, credits nobody and counts the death everywhere; in the sandbox
// the character is put back on the map instead.
TEST_F(HealthTest, FallingOffTheMapKillsOnceWithNobodyCredited) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  CharacterMotor* faller = Ours(b);
  float limit = sim.On(b, [] { return ArenaScript::instance()->fallLimitY; });
  // With an infinite limit, limit - 1 would be infinite too and the character could not be placed
  // just below it.
  ASSERT_TRUE(std::isfinite(limit));
  sim.On(b, [&] { faller->transform()->SetPosition({0, limit - 1, 0}); });
  // About 120 frames pass after the fall, enough for a check repeated each frame to count more
  // than one death.
  sim.Run(2 * FPS);
  for (Device* d : {&a, &b}) {
    CharacterMotor* v = CharacterOf(*d, b);
    EXPECT_FALSE(v->IsAlive()) << d->name();
    EXPECT_EQ(v->playerInfo.deathCount, 1) << d->name();
    EXPECT_EQ(CharacterOf(*d, a)->fragsCount, 0) << d->name();
  }
}

TEST_F(HealthTest, FallingOffTheSandboxPutsTheCharacterBack) {
  Device& a = Player("alpha", GameMode::Sandbox);
  ASSERT_TRUE(Match({&a}));
  CharacterMotor* faller = Ours(a);
  float limit = sim.On(a, [] { return ArenaScript::instance()->fallLimitY; });
  sim.On(a, [&] { faller->transform()->SetPosition({0, limit - 1, 0}); });
  sim.Run(10);
  EXPECT_TRUE(faller->IsAlive());
  // The character started 1 below the limit. Half the fall depth above it shows a real return to
  // the map, not a nudge back over the edge.
  EXPECT_GT(faller->transform()->position().y, limit + ArenaScript::FALL_DEPTH / 2);
}

// A rider is hit, then gets off and is hit again: the damage each hit did.
std::vector<float> RiderDamage(HealthTest& t, VehicleType type) {
  Device& a = t.Player("alpha", GameMode::PvP);
  Device& b = t.Player("bravo", GameMode::PvP);
  // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
  // function that returns a vector.
  EXPECT_TRUE(t.Match({&a, &b}));
  int car = t.Seat(b, type);
  // This is alpha's copy of the rider, so the seat checks also prove that entering and leaving the
  // car reached the attacker's device.
  CharacterMotor* rider = t.CharacterOf(a, b);
  EXPECT_TRUE(rider->isInCar);
  EXPECT_EQ(rider->mySittingCarViewId, car);
  std::vector<float> damage;
  float before = t.Ours(b)->HP();
  t.Hit(a, b, 10);
  t.sim.Run(20);
  damage.push_back(before - t.Ours(b)->HP());
  t.sim.On(b, [&] { t.Ours(b)->OnLeaveCar(car); });
  t.sim.Run(10);
  EXPECT_FALSE(rider->isInCar);
  // Read again so that the second entry holds only the second hit. On a motorbike the old value
  // would give 20 instead of 10.
  before = t.Ours(b)->HP();
  t.Hit(a, b, 10);
  t.sim.Run(20);
  damage.push_back(before - t.Ours(b)->HP());
  return damage;
}

TEST_F(HealthTest, ARiderInACarIsUnharmed) {
  // The 10 after leaving shows that the seat alone blocked the first hit and that the protection
  // ends with it.
  EXPECT_EQ(RiderDamage(*this, VehicleType::Car), (std::vector<float>{0, 10}));
}

TEST_F(HealthTest, ARiderOnAMotorbikeIsHurt) {
  EXPECT_EQ(RiderDamage(*this, VehicleType::Moto), (std::vector<float>{10, 10}));
}

TEST_F(HealthTest, RespawnKeepsZeroHitPointsForHalfASecondThenMaxHp) {
  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  CharacterMotor* victim = Ours(b);
  float full = static_cast<float>(victim->playerInfo.max_hp);
  Hit(a, b, full);
  sim.Run(30);
  ASSERT_FALSE(victim->IsAlive());

  sim.On(b, [&] { victim->Respawn(); });
  // Death switched the capsule off, so its return marks the moment the character is back; the half
  // second is timed from here.
  ASSERT_TRUE(sim.RunUntil([&] { return victim->characterController->enabled(); }, FPS));
  double back = ServerTime(b);
  EXPECT_FLOAT_EQ(victim->HP(), 0);
  // The marks of the last life are gone as soon as the character is back, before its hit points
  // return.
  EXPECT_TRUE(victim->myDamagers.empty());
  EXPECT_FALSE(victim->health()->killFXPlayed());
  EXPECT_EQ(victim->lastDamagedMeViewId, 0);

  // Still down: it cannot walk, damage is ignored and the attacker shows no second death.
  Vector3 stand = victim->transform()->position();
  // Holds a walking input through the wait, so the position checks below fail if a character with
  // zero hit points can move.
  victim->moveNormalDir = {0, 1};
  Hit(a, b, 5);
  EXPECT_FALSE(CharacterOf(a, b)->health()->killFXPlayed());
  // Stops at 0.4 s, short of the half second, so hit points must still be zero.
  sim.RunUntil([&] { return ServerTime(b) - back >= 0.4; }, FPS);
  // Released before the hit points return, or the character would start walking.
  victim->moveNormalDir = {};
  EXPECT_FLOAT_EQ(victim->HP(), 0);
  EXPECT_NEAR(victim->transform()->position().x, stand.x, 1e-3);
  EXPECT_NEAR(victim->transform()->position().z, stand.z, 1e-3);

  sim.Run(30);
  // The value is full, not full - 5: the hit taken while down was dropped, not kept for later.
  EXPECT_FLOAT_EQ(victim->HP(), full);
  EXPECT_FLOAT_EQ(CharacterOf(a, b)->HP(), full);
  EXPECT_EQ(victim->playerInfo.deathCount, 1);
}

TEST(KillLine, NamesAreBoldInTheirColoursWithTwoSpacesAroundKilled) {
  // A channel of 0.5 is 127.5 of 255 and rounds up to 128, hex 80. The alpha of 0.2 does not
  // appear in the tag.
  EXPECT_EQ(PlayerHealth::FragMessage("Ann", Color{1, 0, 0, 1}, "Bob", Color{0, 0.5f, 1, 0.2f}),
            "<b><color=#FF0000>Ann</color></b>  killed  <b><color=#0080FF>Bob</color></b>");
}

}  // namespace
}  // namespace bf::test
