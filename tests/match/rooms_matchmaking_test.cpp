// Rooms through the game's gateway, several devices on one in-memory service: quick join per
// mode and size, locked rooms, room names and passwords, the version text, the map scene each
// room loads, teams and leaving.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/storage_controller.h"
#include "match/game_scenes.h"
#include "match/multiplayer_controller.h"
#include "match/multiplayer_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "sim/sim_harness.h"

namespace bf {
namespace {

class RoomsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SceneManager::Register("MainMenu", [] { GameObject::Create("Menu"); });
    RegisterMapSceneFallbacks();
  }

  // A device with its own preferences, the player's name and the gateway, not yet connected.
  Device& NewGame(const std::string& player, int version = 1) {
    Device& d = sim.AddDevice(player);
    sim.On(d, [&] {
      PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
      StorageController::SetPlayerName(player);
      MultiplayerSettings& s = MultiplayerSettings::Current();
      s.connect = d.Get<ConnectSettings>();  // the harness's in-memory transport
      s.connect.appId = "brawlfield-test";
      s.networkGameVersion = version;
      GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
      Network::SetNickName(player);
    });
    return d;
  }
  MultiplayerController& Gate(Device& d) {
    return *sim.On(d, [] { return MultiplayerController::instance(); });
  }
  Device& InLobby(const std::string& player, int version = 1) {
    Device& d = NewGame(player, version);
    sim.On(d, [&] { Gate(d).ConnectToNetwork(); });
    EXPECT_TRUE(sim.RunUntil([&] { return sim.ClientOf(d).inLobby(); })) << player;
    return d;
  }
  // Runs until `d` is in a room and its map scene is on screen.
  bool WaitInScene(Device& d) {
    return sim.RunUntil([&] {
      const NetRoom* r = sim.ClientOf(d).room();
      return r && d.scenes().activeScene() != "" && !d.scenes().loadPending() &&
             d.scenes().activeScene() != "MainMenu";
    });
  }
  void QuickJoin(Device& d, GameMode mode) {
    sim.On(d, [&] {
      MultiplayerController::gameType() = mode;
      Gate(d).JoinRandomGame();
    });
    ASSERT_TRUE(WaitInScene(d));
  }
  void Create(Device& d, GameMode mode, MapID map, const std::string& name, int players,
              const std::string& password = "") {
    sim.On(d, [&] {
      MultiplayerController::gameType() = mode;
      Gate(d).selectedMapID = map;
      Gate(d).CreateRoom(name, players, password);
    });
    ASSERT_TRUE(WaitInScene(d));
  }
  const NetRoom& RoomOf(Device& d) { return *sim.ClientOf(d).room(); }

  sim::SimHarness sim;
};

TEST_F(RoomsTest, QuickJoinTakesOnlyOpenRoomsOfTheModeAndSizeOrCreatesOne) {
  Device& host = InLobby("host");
  Create(host, GameMode::TeamFight, MapID::Yard, "Team room", 10);
  Device& locker = InLobby("locker");
  Create(locker, GameMode::PvP, MapID::Yard, "Locked PvP", 10, "hunter2");
  Device& royal = InLobby("royal");
  Create(royal, GameMode::BattleRoyaleTeams, MapID::Yard, "Royale 5", 5);

  struct Case {
    GameMode mode;
    std::string joins;  // empty: a room of its own is made
  } cases[] = {
      {GameMode::TeamFight, "Team room"},
      {GameMode::PvP, ""},                // the only PvP room is locked
      {GameMode::BattleRoyaleTeams, ""},  // a 5-player room is not a 14-player one
      {GameMode::BattleRoyalePvP, ""},    // none yet: a room of ten
  };
  int i = 0;
  Device* last = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.mode));
    Device& d = InLobby("joiner" + std::to_string(i++));
    last = &d;
    QuickJoin(d, c.mode);
    const NetRoom& room = RoomOf(d);
    if (!c.joins.empty()) {
      EXPECT_EQ(room.name, c.joins);
      EXPECT_EQ(room.playerCount(), 2);
      continue;
    }
    EXPECT_EQ(room.playerCount(), 1);
    EXPECT_EQ(room.maxPlayers, MultiplayerController::MaxPlayersCountPerMode(c.mode));
    EXPECT_EQ(room.customProperties.at("mode").AsInt(), static_cast<int>(c.mode));
    EXPECT_EQ(room.customProperties.at("pass").AsString(), "");
    EXPECT_FALSE(room.isLocked);
  }
  // The next battle royale player joins that room of ten.
  Device& royaleGuest = InLobby("royale guest");
  QuickJoin(royaleGuest, GameMode::BattleRoyalePvP);
  EXPECT_EQ(RoomOf(royaleGuest).name, RoomOf(*last).name);
  EXPECT_EQ(MultiplayerController::MaxPlayersCountPerMode(GameMode::BattleRoyalePvP), 10);
  EXPECT_EQ(MultiplayerController::MaxPlayersCountPerMode(GameMode::BattleRoyaleTeams), 14);
  EXPECT_EQ(MultiplayerController::MaxPlayersCountPerMode(GameMode::ZombieSurvival), 10);
  EXPECT_EQ(RoomOf(locker).playerCount(), 1);  // nobody was matched into the locked room
}

TEST_F(RoomsTest, RoomNamesAndPasswordsOfCreatedRooms) {
  Device& boss = InLobby("Boss");
  // An empty name becomes the player's room; the password goes with this creation only.
  Create(boss, GameMode::PvP, MapID::Yard, "", 6, "pw");
  EXPECT_EQ(RoomOf(boss).name, "Boss'game");
  EXPECT_TRUE(RoomOf(boss).isLocked);
  EXPECT_EQ(RoomOf(boss).maxPlayers, 6);
  EXPECT_EQ(Gate(boss).password, "");
  EXPECT_EQ(RoomOf(boss).customProperties.at("pass").AsString(), "");  // the secret is not a property

  // The password prompt sends the typed text; the service refuses a wrong one.
  Device& guest = InLobby("guest");
  int failures = 0;
  sim.On(guest, [&] {
    Gate(guest).JoinRoomFailed.Subscribe([&] { ++failures; });
    Gate(guest).JoinRandomRoomWithThisName("Boss'game", "PW");
  });
  sim.Run(20);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Gate(guest).lastJoinRoomFailure, NetFailure::WrongPassword);
  EXPECT_FALSE(sim.ClientOf(guest).inRoom());
  sim.On(guest, [&] { Gate(guest).JoinRandomRoomWithThisName("Boss'game", "pw"); });
  ASSERT_TRUE(WaitInScene(guest));
  EXPECT_EQ(RoomOf(guest).name, "Boss'game");

  // The next creation (saved-game form) is open, and a never-set name is left to the service.
  Device& again = InLobby("again");
  sim.On(again, [&] { Gate(again).password = "stale"; });
  sim.On(again, [&] { Gate(again).CreateRoom("Second", 10, true); });
  ASSERT_TRUE(WaitInScene(again));
  EXPECT_TRUE(RoomOf(again).isLocked) << "the saved-game form keeps a password set beforehand";
  sim.On(again, [&] { Gate(again).OnGameSceneLeave(); });
  ASSERT_TRUE(sim.RunUntil([&] { return sim.ClientOf(again).state() == ClientState::ConnectedToMaster; }));
  sim.On(again, [&] { Gate(again).CreateRoom("Third", 10, true); });
  ASSERT_TRUE(WaitInScene(again));
  EXPECT_FALSE(RoomOf(again).isLocked);

  Device& anon = InLobby("anon");
  sim.On(anon, [&] { Gate(anon).CreateRoomWithSelectedParams(10); });
  ASSERT_TRUE(WaitInScene(anon));
  EXPECT_FALSE(RoomOf(anon).name.empty());
  EXPECT_NE(RoomOf(anon).name, "anon'game");
}

TEST_F(RoomsTest, VersionTextAndTheLobbyLog) {
  Device& d = NewGame("player", 12);
  std::vector<std::string> log;
  int lobbies = 0, connected = 0;
  sim.On(d, [&] {
    EXPECT_EQ(Gate(d).networkGameVersion(), 12);
    MultiplayerController::Statics().ConnectionLogLine.Subscribe(
        [&](const std::string& l) { log.push_back(l); });
    MultiplayerController::JoinedToLobby().Subscribe([&] { ++lobbies; });
    MultiplayerController::NetworkConnected().Subscribe([&] { ++connected; });
    Gate(d).ConnectToNetwork();
  });
  ASSERT_TRUE(sim.RunUntil([&] { return sim.ClientOf(d).inLobby(); }));
  EXPECT_EQ(sim.ClientOf(d).appVersion(), "v12");
  EXPECT_EQ(lobbies, 1);
  EXPECT_EQ(connected, 1);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Connecting...");
  EXPECT_EQ(log.back(), "JoinedLobby");
  // Connecting again while connected only rejoins the lobby.
  sim.On(d, [&] { Gate(d).ConnectToNetwork(); });
  sim.Run(5);
  EXPECT_TRUE(sim.ClientOf(d).inLobby());

  // Clients of another version never meet this one's rooms.
  Device& old = InLobby("old", 11);
  sim.On(d, [&] { Gate(d).CreateRoom("v12 room", 10, std::string()); });
  ASSERT_TRUE(WaitInScene(d));
  sim.On(old, [&] { Gate(old).JoinRandomRoomWithThisName("v12 room"); });
  sim.Run(20);
  EXPECT_FALSE(sim.ClientOf(old).inRoom());
}

TEST_F(RoomsTest, ConnectRefusedAtOnceRaisesConnectionFailed) {
  Device& d = NewGame("offline");
  int failed = 0;
  sim.On(d, [&] {
    MultiplayerSettings::Current().connect.transportFactory = [] {
      return std::unique_ptr<net::ClientTransport>();
    };
    Gate(d).ConnectionFailed.Subscribe([&] { ++failed; });
    Gate(d).ConnectToNetwork();
  });
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(sim.ClientOf(d).state(), ClientState::Disconnected);
}

TEST_F(RoomsTest, EveryDeviceLoadsTheSceneNamedAfterTheRoomsMap) {
  Device& host = InLobby("host");
  Create(host, GameMode::TeamFight, MapID::Cyberpunk, "Neon", 10);
  EXPECT_EQ(RoomOf(host).customProperties.at("map").AsInt(), 2);
  EXPECT_EQ(host.scenes().activeScene(), "Cyberpunk");
  Device& guest = InLobby("guest");
  QuickJoin(guest, GameMode::TeamFight);
  EXPECT_EQ(guest.scenes().activeScene(), "Cyberpunk");

  // Rooms made by other clients may carry the map as text; a room without a usable map is left.
  struct Case {
    NetValue map;
    std::string scene;
  } cases[] = {{NetValue("5"), "DarkForest"}, {NetValue("99"), "MainMenu"}, {NetValue("two"), "MainMenu"}};
  int i = 0;
  for (const Case& c : cases) {
    Device& maker = InLobby("maker" + std::to_string(i));
    RoomOptions o;
    o.customRoomProperties = {{"mode", NetValue(0)}, {"map", c.map}, {"pass", NetValue("")}};
    sim.On(maker, [&] { Network::CreateRoom("Foreign" + std::to_string(i++), o); });
    sim.Run(30);
    EXPECT_EQ(maker.scenes().activeScene(), c.scene) << c.map.ToString();
  }
}

TEST_F(RoomsTest, TeamsAndLeavingTheMatch) {
  EXPECT_EQ(MultiplayerController::GetTeamCustomName(TeamID::None), "none");
  EXPECT_EQ(MultiplayerController::GetTeamCustomName(TeamID::TeamA), "TeamA");
  EXPECT_EQ(MultiplayerController::GetTeamCustomName(TeamID::TeamB), "TeamB");

  Device& d = InLobby("player");
  Create(d, GameMode::TeamFight, MapID::Yard, "Arena", 10);
  int ready = 0;
  sim.On(d, [&] {
    MultiplayerController::Statics().completlyConnected = [&] {
      EXPECT_EQ(Gate(d).playerSelectedTeamID, TeamID::TeamB);
      ++ready;
    };
    Gate(d).JoinToTeam(TeamID::TeamB);
  });
  EXPECT_EQ(ready, 1);
  sim.On(d, [&] { Gate(d).OnGameSceneLeave(); });
  EXPECT_EQ(Gate(d).playerSelectedTeamID, TeamID::None);
  sim.Run(3);
  EXPECT_EQ(d.scenes().activeScene(), "MainMenu");
  EXPECT_FALSE(sim.ClientOf(d).inRoom());
  // The gateway survived the scene change and is still the one instance.
  EXPECT_NE(sim.On(d, [] { return MultiplayerController::instance(); }), nullptr);
  sim.On(d, [] { MultiplayerController::DisconnectFromNetwork(); });
  EXPECT_EQ(sim.ClientOf(d).state(), ClientState::Disconnected);
}

}  // namespace
}  // namespace bf
