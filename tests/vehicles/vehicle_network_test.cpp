// Several devices share the map's cars: the driver's device owns and drives, the others follow
// its stream; seats pass from driver to driver; a late joiner sees who sits where; and a device
// that forges damage, hit points or an ownership request changes nothing; an armed car's gun
// hits a character on every device as the driver's shot, and nobody else can fire it.
#include "vehicles/vehicle_fixture.h"

#include "weapons/base_weapon_script.h"

namespace bf::test {
namespace {

TEST_F(VehicleTest, DriverDrivesOthersFollowSeatPassesLateJoinerSeesItForgeriesChangeNothing) {
  Device& a = Player("a", GameMode::PvP);
  Device& b = Player("b", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  sim.On(b, [&] { Ours(b)->transform()->SetPosition({-24, 0.1f, 30}); });  // off the road ahead
  ASSERT_NE(Car(a, SPORT_CAR), nullptr);
  ASSERT_NE(Car(b, SPORT_CAR), nullptr);

  // A gets in: the car becomes A's and drives off; B's copy follows within the clone delay.
  ASSERT_TRUE(GetIn(a, SPORT_CAR));
  ASSERT_TRUE(
      sim.RunUntil([&] { return OwnerOf(a, SPORT_CAR) == Actor(a) && OwnerOf(b, SPORT_CAR) == Actor(a); }));
  EXPECT_TRUE(Ours(a)->isInCar);
  EXPECT_EQ(Car(b, SPORT_CAR)->myDriver.get(), CharacterOf(b, a));
  Vector3 start = PosOf(a, SPORT_CAR);
  Pedals(a, 1);
  sim.Run(2 * FPS);
  Pedals(a, 0);
  float driven = (PosOf(a, SPORT_CAR) - start).magnitude();
  EXPECT_GT(driven, 8.0f);
  EXPECT_GT(sim.On(a, [&] { return Car(a, SPORT_CAR)->CurrentSpeed(); }), 5.0f);
  sim.Run(FPS);  // it rolls to a stop on the parking brake
  sim.Run(FPS / 2);
  EXPECT_LT((PosOf(b, SPORT_CAR) - PosOf(a, SPORT_CAR)).magnitude(), 1.0f);
  // The rider follows the seat on the other device too.
  EXPECT_LT((sim.On(b, [&] { return CharacterOf(b, a)->transform()->position(); }) - PosOf(b, SPORT_CAR))
                .magnitude(),
            2.5f);

  // A gets out upright beside it and the car stays A's; B gets in and it becomes B's.
  GetOut(a);
  EXPECT_FALSE(Ours(a)->isInCar);
  EXPECT_FALSE(Car(b, SPORT_CAR)->isBusyByPlayer);
  EXPECT_EQ(OwnerOf(b, SPORT_CAR), Actor(a));
  EXPECT_NEAR(sim.On(a, [&] { return Ours(a)->transform()->up().y; }), 1.0f, 1e-3f);
  ASSERT_TRUE(GetIn(b, SPORT_CAR));
  ASSERT_TRUE(sim.RunUntil([&] { return OwnerOf(a, SPORT_CAR) == Actor(b); }));
  Vector3 before = PosOf(a, SPORT_CAR);
  Pedals(b, 1, 0.3f);
  sim.Run(FPS);
  Pedals(b, 0);
  sim.Run(FPS / 2);
  EXPECT_GT((PosOf(a, SPORT_CAR) - before).magnitude(), 2.0f);

  // A late joiner sees the seat taken by B.
  Device& c = Player("c", GameMode::PvP);
  ASSERT_TRUE(Join(c));
  ASSERT_TRUE(match_probe::AllSeeAll(sim, {&a, &b, &c}));
  sim.Run(30);
  CarController* onC = Car(c, SPORT_CAR);
  ASSERT_NE(onC, nullptr);
  EXPECT_TRUE(onC->isBusyByPlayer);
  EXPECT_EQ(onC->myDriver.get(), CharacterOf(c, b));
  EXPECT_FALSE(sim.On(c, [&] {
    Ours(c)->myCar = onC;
    return Vehicle::EnterableFor(Ours(c)) != nullptr;
  }));

  // C forges: a heal as negative damage, zero hit points, a take-over of the taken seat.
  float hp = Car(b, SPORT_CAR)->hp();
  sim.On(c, [&] {
    NetworkView* v = Network::GetView(SPORT_CAR);
    v->RPC("ApplyDamageRPC", RpcTarget::All, -500, 0);
    v->RPC("UpdateHp", RpcTarget::All, 0.0f, Ours(c)->ViewId());
    v->RequestOwnership();
  });
  sim.Run(30);
  for (Device* d : {&a, &b, &c}) {
    EXPECT_EQ(Car(*d, SPORT_CAR)->hp(), hp);
    EXPECT_FALSE(Car(*d, SPORT_CAR)->crashed);
    EXPECT_EQ(OwnerOf(*d, SPORT_CAR), Actor(b));
  }
}

TEST_F(VehicleTest, ShotCarBurnsOnceThenExplodesAndIsGoneWithExperienceForTheShooter) {
  Device& a = Player("a", GameMode::PvP);
  Device& b = Player("b", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  for (Device* d : {&a, &b}) sim.On(*d, [&] { Car(*d, STOCK_CAR)->maxHP = Car(*d, STOCK_CAR)->_hp = 100; });
  int expBefore = sim.On(b, [] { return DataModel::PlayerExp(); });
  // The shooter is B; the car is the room's (A, the master client, decides its hit points).
  auto shoot = [&](float dmg) {
    sim.On(b, [&] { Car(b, STOCK_CAR)->ApplyDamage(dmg, Ours(b)->ViewId()); });
    sim.Run(20);
  };
  shoot(75.9f);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Car(*d, STOCK_CAR)->hp(), 25.0f);  // whole points only
    EXPECT_TRUE(Car(*d, STOCK_CAR)->Fire);
  }
  GameObject* fire = Car(a, STOCK_CAR)->Fire.get();
  shoot(1);
  EXPECT_EQ(Car(a, STOCK_CAR)->Fire.get(), fire);  // lit once
  shoot(-30);                                      // no healing through damage
  EXPECT_EQ(Car(a, STOCK_CAR)->hp(), 24.0f);
  shoot(500);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(Car(*d, STOCK_CAR)->hp(), 0.0f);
    EXPECT_TRUE(Car(*d, STOCK_CAR)->crashed);
  }
  EXPECT_EQ(sim.On(b, [] { return DataModel::PlayerExp(); }), expBefore + 10);
  sim.Run(static_cast<int>(2.2f * FPS));
  EXPECT_NE(Car(a, STOCK_CAR), nullptr);  // the wreck burns out first
  sim.Run(FPS);
  EXPECT_EQ(Car(a, STOCK_CAR), nullptr);
  EXPECT_EQ(Car(b, STOCK_CAR), nullptr);
}

TEST_F(VehicleTest, DriversMountedGunHitsACharacterAsTheDriversShotAndOnlyTheDriverFiresIt) {
  Device& a = Player("a", GameMode::PvP);
  Device& b = Player("b", GameMode::PvP);
  ASSERT_TRUE(Match({&a, &b}));
  // The APC faces B from 18 units away on the same street.
  Vector3 target = sim.On(b, [&] { return Ours(b)->transform()->position(); });
  int apc = sim.On(a, [&] {
    GameObject* go = Network::Instantiate("CarAPC", target + Vector3{0, 0.5f, -18}, Quaternion::identity());
    return go ? go->GetComponent<NetworkView>()->viewID() : 0;
  });
  ASSERT_NE(apc, 0);
  sim.Run(FPS);  // it settles on its wheels
  ASSERT_NE(Car(b, apc), nullptr);
  ASSERT_TRUE(GetIn(a, apc));
  ASSERT_TRUE(sim.RunUntil([&] { return OwnerOf(b, apc) == Actor(a) && Car(b, apc)->isBusyByPlayer; }));
  sim.On(b, [&] { Ours(b)->transform()->SetPosition(target + Vector3::up() * 0.1f); });
  sim.Run(30);
  float before = sim.On(b, [&] { return Ours(b)->playerInfo.hitPoints; });

  // A third party's trigger and shots on the APC's view are not the driver's: nothing happens.
  sim.On(b, [&] {
    NetworkView* v = Network::GetView(apc);
    v->RPC("StartShootRPC", RpcTarget::All);
    Vector3 at = Ours(b)->transform()->position() + Vector3{0, 1.2f, -3};
    v->RPC("PushBulletRPC", RpcTarget::All, at, Vector3{}, 0.0f);
  });
  sim.Run(FPS / 2);
  EXPECT_EQ(sim.On(b, [&] { return Ours(b)->playerInfo.hitPoints; }), before);
  EXPECT_EQ(sim.On(a, [&] { return Car(a, apc)->gunController->shootedBulletsCount; }), 0);

  // A fires a short burst: B is hit (and lives), and the hits are A's character's.
  sim.On(a, [&] { dynamic_cast<IShootable*>(Car(a, apc))->StartShoot(0); });
  sim.Run(FPS / 3);
  sim.On(a, [&] { dynamic_cast<IShootable*>(Car(a, apc))->StopShooting(); });
  sim.Run(FPS);
  EXPECT_GT(sim.On(a, [&] { return Car(a, apc)->gunController->shootedBulletsCount; }), 1);
  float after = sim.On(b, [&] { return Ours(b)->playerInfo.hitPoints; });
  EXPECT_LT(after, before);
  EXPECT_GT(after, 0);
  EXPECT_EQ(sim.On(b, [&] { return Ours(b)->lastDamagedMeViewId; }),
            sim.On(a, [&] { return Ours(a)->ViewId(); }));
}

}  // namespace
}  // namespace bf::test
