// The battle royale over the in-memory service: the lobby counts to the room's size (again
// after a leave), the drop puts everyone high above the map and closes the room, a loot box
// breaks once for everyone, the last side standing wins the team variant, and the safe zone
// closes in over the room's period, hurting only those outside, until the battle has its end.
#include "match/modes_fixture.h"

#include "match/battle_royale_lobby.h"
#include "match/battle_royale_safe_zone.h"
#include "match/loot_box.h"
#include "match/loot_drop.h"
#include "platform/core/device.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"

namespace bf::test {
namespace {

class BattleRoyaleTest : public ModesTest {
 protected:
  BattleRoyaleLobby* Lobby(Device& d) {
    // instance() is asked inside sim.On so that it answers for device d and not for whichever
    // device ran last.
    return sim.On(d, [] { return BattleRoyaleLobby::instance(); });
  }
  bool Waiting(Device& d) { return Lobby(d)->isWaiting; }
};

TEST_F(BattleRoyaleTest, TheRoomSizeStartsTheDropEvenAfterSomeoneLeftTheLobby) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Host(a, 3));
  Device& b = Player("bravo", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Join(b));
  // Two players in a room of three: a second passes and the lobby must still be waiting.
  sim.Run(FPS);
  EXPECT_EQ(Lobby(a)->currentPlayers(), 2);
  EXPECT_TRUE(Waiting(a));
  // Nobody can be hurt while they wait.
  sim.On(a, [&] { Ours(a)->ApplyDamage(50.0f, 0); });
  EXPECT_EQ(Ours(a)->playerInfo.hitPoints, Ours(a)->playerInfo.max_hp);

  // The count has to fall from 2 to 1 here, so that it takes both charlie and delta to reach 3. A
  // lobby that only counted arrivals would have its third one already with charlie.
  sim.On(b, [] { Network::Disconnect(); });
  sim.Run(FPS);
  EXPECT_EQ(Lobby(a)->currentPlayers(), 1);
  Device& c = Player("charlie", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Join(c));
  Device& d = Player("delta", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Join(d));
  // Only the three devices still in the room are asked, since bravo has disconnected.
  ASSERT_TRUE(sim.RunUntil([&] { return !Waiting(a) && !Waiting(c) && !Waiting(d); }, 3 * FPS));
  sim.Run(2);
  // Measured two frames after the wait ends, before a fall could bring anyone near the ground.
  for (Device* dev : {&a, &c, &d}) EXPECT_GT(Ours(*dev)->transform()->position().y, 20.0f) << dev->name();
  EXPECT_FALSE(sim.ClientOf(a).room()->isOpen);
}

TEST_F(BattleRoyaleTest, ALootBoxHitOnTwoDevicesReleasesOnePickupTheSameEverywhere) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Host(a, 2));
  Device& b = Player("bravo", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Join(b));
  sim.Run(FPS);
  // Takes the first box of each device's world. That is only useful if both devices list the same
  // box first, which the comparison of names below confirms.
  auto boxOf = [&](Device& d) {
    return sim.On(d, [] { return Device::Current().world().FindObjectsOfType<LootBox>().front(); });
  };
  // A pickup is recognised by a trigger collider on an object named after an entry of the loot
  // table, so solid scenery is not counted.
  auto loot = [&](Device& d) {
    return sim.On(d, [] {
      std::vector<std::string> names;
      for (Collider* c : Device::Current().world().FindObjectsOfType<Collider>())
        for (const std::string& id : LootDrop::Table())
          if (c->gameObject()->name() == id && c->isTrigger()) names.push_back(id);
      return names;
    });
  };
  LootBox* onA = boxOf(a);
  LootBox* onB = boxOf(b);
  ASSERT_EQ(onA->gameObject()->name(), onB->gameObject()->name());
  // Three hits on two devices are made before sim.Run steps the room, so each side strikes without
  // waiting for the other's result. The second hit on bravo's device also covers striking the same
  // box again.
  sim.On(a, [&] { onA->ApplyDamage(10, 0); });
  sim.On(b, [&] {
    onB->ApplyDamage(10, 0);
    onB->ApplyDamage(10, 0);
  });
  sim.Run(10);
  std::vector<std::string> seenA = loot(a), seenB = loot(b);
  // The size is checked first because two empty lists would also compare equal.
  ASSERT_EQ(seenA.size(), 1u);
  EXPECT_EQ(seenA, seenB);
  EXPECT_TRUE(onA->broken());
  EXPECT_TRUE(onB->broken());
}

TEST_F(BattleRoyaleTest, TheTeamBattleEndsWhenOneSideHasNobodyLeft) {
  std::vector<Device*> ds;
  for (const char* name : {"alpha", "bravo", "charlie"})
    ds.push_back(&Player(name, GameMode::BattleRoyaleTeams));
  ASSERT_TRUE(Host(*ds[0], 3));
  for (size_t i = 1; i < ds.size(); ++i) ASSERT_TRUE(Join(*ds[i]));
  // Damage does nothing while the lobby waits, so the fatal hits below have to come after the
  // drop.
  ASSERT_TRUE(sim.RunUntil([&] { return !Waiting(*ds[0]); }, 5 * FPS));
  std::vector<std::string> winners;
  sim.On(*ds[1], [&] {
    // Every raise adds an entry, so the comparison with a list of one also proves that the end is
    // announced once on this device.
    GameController::BattleRoyaleFinished().Subscribe([&](const std::string& w) { winners.push_back(w); });
  });
  // If alpha and bravo share a side, charlie's side is chosen, otherwise alpha's. In the second
  // case charlie may be standing with alpha, which is why the loop below strikes every member of
  // the chosen side and not a single player.
  TeamID lone = Ours(*ds[0])->myTeam == Ours(*ds[1])->myTeam ? Ours(*ds[2])->myTeam : Ours(*ds[0])->myTeam;
  for (Device* d : ds)
    if (Ours(*d)->myTeam == lone) sim.On(*d, [&] { Ours(*d)->ApplyDamage(1000.0f, 0); });
  sim.Run(20);
  TeamID survivors = lone == TeamID::TeamA ? TeamID::TeamB : TeamID::TeamA;
  EXPECT_EQ(winners, std::vector<std::string>{survivors == TeamID::TeamA ? GameController::TEAM_A_WINNER
                                                                         : GameController::TEAM_B_WINNER});
}

// RadiusAt and DamageAt are static and work from their arguments alone, so the schedule is checked
// without a room or a device.
TEST(BattleRoyaleSafeZoneSchedule, TheWholeMapFirstThenTheLastRingThenNothing) {
  using Zone = BattleRoyaleSafeZone;
  constexpr float START = 80, PERIOD = 100;
  struct Case {
    // Seconds since the start and the radius expected then. Halfway between GATHER and SHRUNK the
    // radius is the mean of 80 and LAST_RADIUS, so the shrinking is linear. Times before the start
    // give the full 80, and times past the period stay at 0 and do not go negative.
    float since, radius;
  } cases[] = {
      {0, START},
      {PERIOD * Zone::GATHER, START},
      {PERIOD * (Zone::GATHER + Zone::SHRUNK) / 2, (START + Zone::LAST_RADIUS) / 2},
      {PERIOD * Zone::SHRUNK, Zone::LAST_RADIUS},
      {PERIOD * Zone::CLOSING, Zone::LAST_RADIUS},
      {PERIOD, 0},
      {PERIOD * 3, 0},
      {-5, START},
  };
  for (const Case& c : cases) EXPECT_NEAR(Zone::RadiusAt(START, PERIOD, c.since), c.radius, 1e-3f) << c.since;
  // A map smaller than the last ring never grows; a room without a period keeps the whole map.
  EXPECT_FLOAT_EQ(Zone::RadiusAt(3, PERIOD, PERIOD * Zone::SHRUNK), 3);
  EXPECT_FLOAT_EQ(Zone::RadiusAt(START, 0, 500), START);
  // The next two checks compare moments and not exact amounts: damage at 10 seconds is below that
  // at SHRUNK, which is below that at the end of the period.
  EXPECT_LT(Zone::DamageAt(PERIOD, 10), Zone::DamageAt(PERIOD, PERIOD * Zone::SHRUNK));
  EXPECT_LT(Zone::DamageAt(PERIOD, PERIOD * Zone::SHRUNK), Zone::DamageAt(PERIOD, PERIOD));
  // The third argument raises the damage from 1 to 4 but stops counting somewhere at or below 100,
  // as 100 and 1000 give the same result.
  EXPECT_LT(Zone::DamageAt(PERIOD, PERIOD, 1), Zone::DamageAt(PERIOD, PERIOD, 4));
  EXPECT_EQ(Zone::DamageAt(PERIOD, PERIOD, 100), Zone::DamageAt(PERIOD, PERIOD, 1000));
}

TEST_F(BattleRoyaleTest, TheClosingZoneHurtsOnlyThoseOutsideAndEndsTheBattle) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  Device& b = Player("bravo", GameMode::BattleRoyalePvP);
  // Set on both devices before the room is made, so that the zone runs through its whole schedule
  // in 20 seconds and the test stays short.
  for (Device* d : {&a, &b}) sim.On(*d, [] { GameController::gameConfigData().levelDuration = 20; });
  ASSERT_TRUE(Host(a, 2));
  ASSERT_TRUE(Join(b));
  ASSERT_TRUE(sim.RunUntil([&] { return !Waiting(a) && !Waiting(b); }, 5 * FPS));
  auto zone = [&](Device& d) { return sim.On(d, [] { return BattleRoyaleSafeZone::instance(); }); };
  ASSERT_TRUE(zone(a)->started());
  // Compared exactly: if the devices disagreed on the centre, a player could be inside on one and
  // outside on the other.
  EXPECT_EQ(zone(a)->centre(), zone(b)->centre());
  Vector3 middle = zone(a)->centre();
  std::vector<std::string> winners;
  sim.On(a, [&] {
    GameController::BattleRoyaleFinished().Subscribe([&](const std::string& w) { winners.push_back(w); });
  });
  // alpha waits in the middle, bravo goes far outside the ring the zone shrinks to.
  Teleport(a, middle);
  Teleport(b, middle);
  // Runs to the moment when the zone has shrunk to its last ring. Both players stand at the
  // centre, so bravo must still have full hit points, and any later loss comes from where he is
  // moved next.
  sim.Run(static_cast<int>(20 * BattleRoyaleSafeZone::SHRUNK * FPS));
  EXPECT_EQ(Ours(b)->playerInfo.hitPoints, Ours(b)->playerInfo.max_hp);
  // Three times the last radius from the centre is well outside the ring whatever LAST_RADIUS is.
  Teleport(b, middle + Vector3{BattleRoyaleSafeZone::LAST_RADIUS * 3, 0, 0});
  float before = Ours(b)->playerInfo.hitPoints;
  sim.Run(3 * FPS);
  EXPECT_EQ(Ours(a)->playerInfo.hitPoints, Ours(a)->playerInfo.max_hp);
  EXPECT_LT(Ours(b)->playerInfo.hitPoints, before);
  // Once it has closed everyone is outside: the one who was hurt more falls first.
  ASSERT_TRUE(sim.RunUntil([&] { return !winners.empty(); }, 40 * FPS));
  // Outside the team variant the winner is announced by player name. A single entry again shows
  // that the end is raised once.
  EXPECT_EQ(winners, std::vector<std::string>{"alpha"});
}

}  // namespace
}  // namespace bf::test
