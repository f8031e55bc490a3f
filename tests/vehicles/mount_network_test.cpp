// Helicopters, planes and horses over the in-memory service: the pilot's device owns and flies
// while the others follow its transform; thousands of hits leave the room's cache of buffered
// calls as it was, and a device that joins later sees the flying helicopter, its pilot and its
// hit points; a horse moves only on its rider's device, and one killed under its rider throws
// the rider off and is gone.
#include "vehicles/vehicle_fixture.h"

#include "platform/physics/character_controller.h"
#include "vehicles/heli_input_controller.h"
#include "vehicles/helicopter_controller.h"
#include "vehicles/horse_controller.h"
#include "vehicles/horse_input_controller.h"
#include "vehicles/plane_controller.h"

namespace bf::test {
namespace {

constexpr const char* APP = "brawlfield-test\nv1";
// Base01Full's scout helicopter; Selo's brown and white horses and its plane.
constexpr int HELI = FIRST_SCENE_MOUNT_ID;
constexpr int BROWN_HORSE = FIRST_SCENE_MOUNT_ID;
constexpr int WHITE_HORSE = FIRST_SCENE_MOUNT_ID + 1;
constexpr int PLANE = FIRST_SCENE_MOUNT_ID + 2;

// A service that lets a test send far more than a player would.
server::ServerConfig RoomyService() {
  server::ServerConfig c;
  c.limits.messagesPerSecond = c.limits.messageBurst = 1e7;
  c.limits.bytesPerSecond = c.limits.byteBurst = 1e9;
  return c;
}

class MountNetworkTest : public VehicleTest {
 public:
  MountNetworkTest() : VehicleTest(RoomyService()) {}

  size_t CacheSize() {
    const server::Room* room = sim.server->FindRoom(APP, "arena");
    return room ? room->cache.size() : 0;
  }
  float Height(Device& d, int id) { return PosOf(d, id).y; }
  // `devices` play free-for-all on `map`, the first one hosting.
  bool MatchOn(MapID map, std::vector<Device*> devices) {
    RoomOptions o = Room(GameMode::PvP);
    o.customRoomProperties = {
        {"mode", NetValue(GameMode::PvP)}, {"map", NetValue(map)}, {"pass", NetValue("")}};
    if (!InLobby(*devices.front()) || !sim.CreateRoom(*devices.front(), "arena", o) ||
        !WaitInMatch(*devices.front()))
      return false;
    for (size_t i = 1; i < devices.size(); ++i)
      if (!Join(*devices[i])) return false;
    return match_probe::AllSeeAll(sim, devices);
  }
  void Lift(Device& d, float lift) {
    sim.On(d, [&] { HeliInputController::instance()->SetPilotInputs({0, 0}, lift); });
  }
};

TEST_F(MountNetworkTest, PilotFliesOthersFollowHitsLeaveTheCacheAloneAndALateJoinerSeesTheFlight) {
  Device& a = Player("a", GameMode::PvP);
  Device& b = Player("b", GameMode::PvP);
  ASSERT_TRUE(MatchOn(MapID::Base01Full, {&a, &b}));
  ASSERT_NE(VehicleOf<HelicopterController>(a, HELI), nullptr);
  for (Device* d : {&a, &b})
    sim.On(*d, [&] { GameObject::Create("Mounts")->AddComponent<HeliInputController>(); });

  // A gets in and climbs: the helicopter is A's and B's copy rises with it.
  ASSERT_TRUE(GetIn(a, HELI));
  ASSERT_TRUE(sim.RunUntil([&] { return OwnerOf(a, HELI) == Actor(a) && OwnerOf(b, HELI) == Actor(a); }));
  float ground = Height(a, HELI);
  Lift(a, 1);
  sim.Run(3 * FPS);
  Lift(a, 0);
  sim.Run(FPS);
  float hover = Height(a, HELI);
  EXPECT_GT(hover, ground + 12);
  sim.Run(FPS);
  EXPECT_NEAR(Height(a, HELI), hover, 0.2f);  // it hangs there
  EXPECT_NEAR(Height(b, HELI), hover, 0.5f);
  EXPECT_EQ(VehicleOf(b, HELI)->myDriver.get(), CharacterOf(b, a));

  // B hits it ten thousand times; the owner's hit points reach everyone, the cache stays put.
  const float hp = 1e6f;
  for (Device* d : {&a, &b}) sim.On(*d, [&] { VehicleOf(*d, HELI)->maxHP = VehicleOf(*d, HELI)->_hp = hp; });
  size_t cacheBefore = CacheSize();
  for (int frame = 0; frame < 20; ++frame) {
    sim.On(b, [&] {
      for (int i = 0; i < 500; ++i) VehicleOf(b, HELI)->ApplyDamage(1, Ours(b)->ViewId());
    });
    sim.Step();
  }
  ASSERT_TRUE(sim.RunUntil([&] { return VehicleOf(b, HELI)->hp() == hp - 10000; }, 10 * FPS));
  EXPECT_EQ(VehicleOf(a, HELI)->hp(), hp - 10000);
  EXPECT_LE(CacheSize(), cacheBefore + 2);

  // C joins: the helicopter hangs in the air with A at the controls and its hit points.
  Device& c = Player("c", GameMode::PvP);
  sim.On(c, [&] {
    Device::Current().scenes().sceneLoaded.Subscribe([hp](const std::string&) {
      for (auto* heli : Device::Current().world().FindObjectsOfType<HelicopterController>()) heli->maxHP = hp;
    });
  });
  ASSERT_TRUE(Join(c));
  ASSERT_TRUE(match_probe::AllSeeAll(sim, {&a, &b, &c}));
  sim.Run(30);
  auto* onC = VehicleOf<HelicopterController>(c, HELI);
  ASSERT_NE(onC, nullptr);
  EXPECT_TRUE(onC->isBusyByPlayer);
  EXPECT_EQ(onC->myDriver.get(), CharacterOf(c, a));
  EXPECT_NEAR(Height(c, HELI), Height(a, HELI), 0.5f);
  EXPECT_TRUE(sim.On(c, [&] { return onC->rb->isKinematic(); }));  // C only follows
  EXPECT_LT(onC->hp(), hp);
  EXPECT_EQ(onC->hp(), hp - 10000);

  // A gets out in the air: the helicopter keeps hovering, and parks there 7 s later.
  GetOut(a);
  sim.Run(2 * FPS);
  EXPECT_NEAR(Height(a, HELI), hover, 0.3f);
  sim.Run(6 * FPS);
  auto* heli = VehicleOf<HelicopterController>(a, HELI);
  EXPECT_FALSE(heli->physicsEnabled());
  EXPECT_NEAR(Height(a, HELI), hover, 0.3f);
}

TEST_F(MountNetworkTest, HorseMovesOnItsRidersDeviceOnlyAndDiesUnderItsRider) {
  Device& a = Player("a", GameMode::PvP);
  Device& b = Player("b", GameMode::PvP);
  ASSERT_TRUE(MatchOn(MapID::Selo, {&a, &b}));
  ASSERT_NE(VehicleOf<HorseController>(a, BROWN_HORSE), nullptr);
  ASSERT_NE(VehicleOf<PlaneController>(a, PLANE), nullptr);
  // B, who does not own it, cannot walk the horse away by setting its inputs.
  Vector3 white = PosOf(a, WHITE_HORSE);
  sim.On(b, [&] { VehicleOf<HorseController>(b, WHITE_HORSE)->SetAccel(1); });
  sim.Run(FPS);
  EXPECT_LT((PosOf(a, WHITE_HORSE) - white).magnitude(), 0.05f);
  EXPECT_LT((PosOf(b, WHITE_HORSE) - white).magnitude(), 0.3f);

  for (Device* d : {&a, &b})
    sim.On(*d, [&] { GameObject::Create("Mounts")->AddComponent<HorseInputController>(); });
  ASSERT_TRUE(GetIn(b, BROWN_HORSE));
  ASSERT_TRUE(sim.RunUntil([&] { return OwnerOf(a, BROWN_HORSE) == Actor(b); }));
  Vector3 start = PosOf(b, BROWN_HORSE);
  sim.On(b, [&] { HorseInputController::instance()->SetRiderInputs(1, 0, false); });
  sim.Run(FPS);
  auto* horse = VehicleOf<HorseController>(b, BROWN_HORSE);
  float run = (PosOf(b, BROWN_HORSE) - start).magnitude();
  EXPECT_NEAR(run, horse->maxSpeed, horse->maxSpeed * 0.15f);
  EXPECT_EQ(horse->moveK, 1.0f);
  sim.Run(FPS / 2);
  EXPECT_LT((PosOf(a, BROWN_HORSE) - PosOf(b, BROWN_HORSE)).magnitude(), 1.5f);
  EXPECT_EQ(VehicleOf<HorseController>(a, BROWN_HORSE)->moveK, 1.0f);  // the copy gallops too

  // A shoots it dead under B: B is thrown off, it falls over and is gone 1.7 s later.
  sim.On(b, [&] { HorseInputController::instance()->SetRiderInputs(0, 0, false); });
  sim.Run(10);
  sim.On(a, [&] { VehicleOf(a, BROWN_HORSE)->ApplyDamage(10000, Ours(a)->ViewId()); });
  sim.Run(20);
  EXPECT_FALSE(Ours(b)->isInCar);
  EXPECT_TRUE(VehicleOf<HorseController>(a, BROWN_HORSE)->dead());
  sim.Run(FPS + 20);
  EXPECT_NE(VehicleOf(a, BROWN_HORSE), nullptr);
  sim.Run(FPS / 2);
  EXPECT_EQ(VehicleOf(a, BROWN_HORSE), nullptr);
  EXPECT_EQ(VehicleOf(b, BROWN_HORSE), nullptr);
}

}  // namespace
}  // namespace bf::test
