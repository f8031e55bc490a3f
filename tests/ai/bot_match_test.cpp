// Bot devices in a room of the in-memory service: they follow the person's device into its
// room, get their characters and walk the map on one mesh built for all of them; with weapons
// on the characters, they fight until somebody dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "ai/bot_brain.h"
#include "ai/bot_fleet.h"
#include "ai/bot_nav_map.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "data/game_config_data.h"
#include "match/game_controller.h"
#include "match/game_scenes.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh.h"
#include "sim/sim_harness.h"

namespace bf {
namespace {

// Runs a host device and a BotFleet against the harness's in-memory service. Host opens the room
// and waits for the person's character; StartBots then starts the fleet and hangs its Tick on the
// harness's step hook, so running the simulation also drives the bots. Host has to come first,
// since the fleet is started with that device. State that belongs to one device is read with that
// device current, through sim.On or a Device::Scope. Time is counted in steps, FPS of them to a
// second.
constexpr int FPS = 60;
constexpr const char* ROOM = "bots";

class BotMatchTest : public ::testing::Test {
 protected:
  BotMatchTest() {
    RegisterBootAndMenuScenes();
    RegisterMatchScenes();
    RegisterMapSceneFallbacks();
  }
  // The bots' clock and transport callbacks reach into sim.net through this fixture, so the fleet
  // is stopped here, while the harness is still alive.
  ~BotMatchTest() override { fleet.Stop(); }

  sim::SimHarness sim;
  BotFleet fleet;

  // The person's device, hosting a free-for-all room and standing in it.
  Device& Host(MapID map) {
    Device& d = sim.AddDevice("host");
    sim.On(d, [&] {
      GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
      MultiplayerController::gameType() = GameMode::PvP;
    });
    EXPECT_TRUE(sim.Connect(d, "host"));
    EXPECT_TRUE(sim.RunUntil([&] { return sim.ClientOf(d).inLobby(); }));
    RoomOptions o;
    o.maxPlayers = 10;
    o.customRoomProperties = {
        {"mode", NetValue(GameMode::PvP)}, {"map", NetValue(map)}, {"pass", NetValue("")}};
    o.customRoomPropertiesForLobby = {"starttime", "mode", "map", "pass"};
    EXPECT_TRUE(sim.CreateRoom(d, ROOM, o));
    // The character appears some steps after the room is created. The controller is tested first
    // because it may not exist yet either.
    EXPECT_TRUE(sim.RunUntil([&] { return GC(d) && GC(d)->OurPlayer; }, 10 * FPS));
    return d;
  }
  // The instance is looked up with d as the current device, because host and bots each have a
  // controller of their own.
  GameController* GC(Device& d) {
    return sim.On(d, [] { return GameController::instance(); });
  }
  // With fillTo at 0 the fleet runs a fixed number of bots; above 0 it fills the room up to that
  // many players. The last test passes count 0 and fillTo 3, so the bots it gets come from
  // filling.
  void StartBots(Device& host, int count, BotDifficulty difficulty, int fillTo = 0) {
    BotFleetOptions o;
    o.count = count;
    o.fill = fillTo > 0;
    o.fillTo = fillTo;
    o.fillDelay = 1.0f;
    o.difficulty = difficulty;
    o.copyPlayerSettings = false;
    // Applied to the bots' options, so that they connect to the harness's own server and live by
    // its simulated clock, in step with the host.
    o.customize = [this](BotDeviceOptions& b) {
      b.settings.connect.appId = "brawlfield-test";
      b.settings.connect.transportFactory = [this] { return sim.net.Connect(sim::SERVER_ADDRESS); };
      b.clock = [this] { return sim.net.now(); };
    };
    fleet.Start(host, o);
    // The hook stays for the rest of the test, so a second call to StartBots would tick the fleet
    // twice in each step.
    sim.onStep.push_back([this] { fleet.Tick(sim::FRAME); });
  }
  // An empty fleet counts as playing, since the loop finds nobody missing, so this tells something
  // only after a fixed number of bots was started.
  bool AllBotsPlaying(int seconds) {
    return sim.RunUntil(
        [&] {
          for (int i = 0; i < fleet.size(); ++i)
            if (!fleet.bot(i).character()) return false;
          return true;
        },
        seconds * FPS);
  }
};

TEST_F(BotMatchTest, BotsFollowThePlayerIntoItsRoomAndWalkTheMapOnOneSharedMesh) {
  Device& host = Host(MapID::Yard);
  // The counter may already hold builds from earlier tests, so only the difference is checked.
  const int buildsBefore = BotNavMap::mapBuilds();
  StartBots(host, 2, BotDifficulty::Normal);
  ASSERT_TRUE(AllBotsPlaying(30));
  std::map<int, Vector3> spawned;
  std::map<int, float> farthest;
  for (int i = 0; i < fleet.size(); ++i) spawned[i] = fleet.bot(i).character()->transform()->position();
  // Samples every 15 steps for six seconds and keeps the farthest distance from the spawn point,
  // so a bot that happens to walk back still counts as having moved.
  for (int step = 0; step < 6 * FPS; step += FPS / 4) {
    sim.Run(FPS / 4);
    for (int i = 0; i < fleet.size(); ++i)
      if (CharacterMotor* c = fleet.bot(i).character())
        farthest[i] = std::max(farthest[i], Vector3::Distance(spawned[i], c->transform()->position()));
  }
  EXPECT_EQ(GC(host)->UniquePlayers().size(), 3u);
  for (int i = 0; i < fleet.size(); ++i) {
    BotDevice& bot = fleet.bot(i);
    CharacterMotor* c = bot.character();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->playerInfo.name, bot.name());
    EXPECT_GT(farthest[i], 2.0f) << bot.name() << " stood still";
    EXPECT_NE(bot.brain()->state(), BotState::Idle) << bot.name();
  }
  EXPECT_GT(fleet.stats().CpuPerBotFrame(), 0.0);
  EXPECT_EQ(BotNavMap::mapBuilds() - buildsBefore, 1) << "the map's mesh is built once for every bot";
  std::shared_ptr<const NavMeshData> meshes[2];
  for (int i = 0; i < 2; ++i) {
    Device::Scope scope(fleet.bot(i).device());
    meshes[i] = NavMesh::Data();
  }
  // Without this check two missing meshes would compare equal below. The comparison is of
  // pointers: the bots must share one object, not hold equal copies.
  EXPECT_TRUE(meshes[0]);
  EXPECT_EQ(meshes[0], meshes[1]);
}

TEST_F(BotMatchTest, ArmedBotsInOneRoomKillWithinAMinute) {
  Device& host = Host(MapID::Yard);
  StartBots(host, 3, BotDifficulty::Hard);
  ASSERT_TRUE(AllBotsPlaying(30));
  sim.Run(FPS);
  if (!PlayerLink::CurrentWeapon(fleet.bot(0).character()))
    GTEST_SKIP()
        << "the characters have no weapon drawn yet (the weapon set picks none), so nobody can be shot";
  int deaths = 0;
  sim.On(host, [&] { GameController::PlayerKilled().Subscribe([&](CharacterMotor*) { ++deaths; }); });
  sim.RunUntil([&] { return deaths > 0; }, 60 * FPS);
  EXPECT_GT(deaths, 0) << "a minute of fighting without a death";
}

TEST_F(BotMatchTest, TheMasterFillsItsRoomAndAComputerPlayerLeavesForEachPersonWhoJoins) {
  Device& host = Host(MapID::Yard);
  StartBots(host, 0, BotDifficulty::Easy, /*fillTo=*/3);
  const int maxPlayers = sim.ClientOf(host).room()->maxPlayers;
  auto players = [&] { return sim.ClientOf(host).room()->playerCount(); };
  int most = 0;
  // Looks at every step, because a brief overshoot would slip between the checks below. The hook
  // refers to locals of this test, so the simulation must not be stepped once the body has ended.
  sim.onStep.push_back([&] { most = std::max(most, players()); });

  // Half a second is still inside the one-second fillDelay that StartBots sets.
  sim.Run(FPS / 2);
  EXPECT_EQ(fleet.size(), 0) << "the room waits a moment for people first";
  ASSERT_TRUE(sim.RunUntil([&] { return fleet.inPlayersRoom() == 2; }, 30 * FPS))
      << "a lone player gets company";
  sim.Run(2 * FPS);
  EXPECT_EQ(players(), 3) << "no more than the mode wants";

  Device& guest = sim.AddDevice("guest");
  ASSERT_TRUE(sim.Connect(guest, "guest"));
  ASSERT_TRUE(sim.JoinRoom(guest, ROOM));
  // The guest makes four with the host and two bots; one bot then leaves, which brings the room
  // back to three. That moment of four is what the last check allows.
  ASSERT_TRUE(sim.RunUntil([&] { return fleet.size() == 1 && players() == 3; }, 10 * FPS))
      << "a person took a computer player's seat";
  sim.Run(2 * FPS);
  EXPECT_EQ(fleet.size(), 1);
  EXPECT_LE(most, maxPlayers);
  EXPECT_LE(most, 4) << "at most one seat above the wanted number while a person comes in";
}

}  // namespace
}  // namespace bf
