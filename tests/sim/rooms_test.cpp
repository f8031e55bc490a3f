// Scenarios of the lobby and rooms: quick join filters, creating when nothing matches, named
// joins and their failures, the master client hand-over, the lobby list, passwords.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/sim_harness.h"

namespace bf::sim {
namespace {

// Rooms made through here differ in mode alone: map is fixed at 2, so a filter on mode decides
// which room a quick join can find.
NetProps ModeProps(int mode) {
  return {{"mode", NetValue(mode)}, {"map", NetValue(2)}, {"pass", NetValue("")}};
}

// The password goes into its own option and not into the pass property. The lobby keys name
// starttime before any room sets it, so a later SetRoomProperties with that key reaches the lobby
// list, while a key left out, such as zstarttime, stays out of it.
RoomOptions ModeRoom(int mode, int maxPlayers, const std::string& password = "") {
  RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.customRoomProperties = ModeProps(mode);
  o.customRoomPropertiesForLobby = {"starttime", "mode", "map", "pass"};
  o.password = password;
  return o;
}

// googletest builds a new fixture for each TEST_F, so each test starts with its own server,
// network and devices and no rooms from another test.
class RoomsTest : public ::testing::Test {
 protected:
  SimHarness sim;
  // Uses EXPECT because the ASSERT macros need a function that returns void. The reference stays
  // valid as more players are added, since the harness holds devices by unique_ptr.
  Device& NewPlayer(const std::string& name) {
    Device& d = sim.AddDevice(name);
    EXPECT_TRUE(sim.Connect(d, name));
    return d;
  }
  // Quick join on `d`; on "no match" it creates a room as the game does. Returns the room name.
  std::string QuickJoinOrCreate(Device& d, int mode, int size) {
    bool noMatch = false;
    sim.On(d, [&] {
      // The handler is subscribed before the request, so the failure can't be missed. Another
      // failure code creates nothing, which leaves the wait below to run out and report it.
      Network::events().JoinRandomFailed.Subscribe([&, mode, size](NetFailure code, std::string) {
        if (code != NetFailure::NoMatch) return;
        noMatch = true;
        Network::CreateRoom("", ModeRoom(mode, size));
      });
      Network::JoinRandomRoom({{"mode", NetValue(mode)}, {"pass", NetValue("")}}, size);
    });
    EXPECT_TRUE(sim.RunUntil([&] { return sim.ClientOf(d).inRoom(); }));
    // The handler refers to the local noMatch, so it must be gone before this function returns.
    sim.On(d, [&] { Network::events().JoinRandomFailed.Clear(); });
    lastWasCreated = noMatch;
    return sim.ClientOf(d).room() ? sim.ClientOf(d).room()->name : "";
  }
  bool lastWasCreated = false;
};

// Each joiner is a new device that stays in its room, so the rooms made by earlier cases are still
// there for later ones and the order counts: the last case fills a one-place room of mode 5, which
// the check after the loop relies on.
TEST_F(RoomsTest, QuickJoinMatchesModeSizeAndOpenRoomsOnlyAndCreatesOtherwise) {
  Device& host = NewPlayer("host");
  Device& locked = NewPlayer("locked");
  Device& royale = NewPlayer("royale");
  ASSERT_TRUE(sim.CreateRoom(host, "TeamFight room", ModeRoom(1, 10)));
  ASSERT_TRUE(sim.CreateRoom(locked, "Secret room", ModeRoom(0, 10, "hunter2")));
  ASSERT_TRUE(sim.CreateRoom(royale, "Royale 14", ModeRoom(6, 14)));

  struct Case {
    int mode, size;
    std::string expectRoom;  // empty: a new room is created
  } cases[] = {
      {1, 10, "TeamFight room"},  // mode and size match
      {0, 10, ""},                // the only PvP room has a password
      {6, 10, ""},                // right mode, wrong size
      {6, 14, "Royale 14"},
      {5, 1, ""},  // one-player battle royale: nothing exists, so one is made
  };
  int i = 0;
  for (const Case& c : cases) {
    Device& d = NewPlayer("joiner" + std::to_string(i++));
    std::string joined = QuickJoinOrCreate(d, c.mode, c.size);
    if (c.expectRoom.empty()) {
      EXPECT_TRUE(lastWasCreated) << "mode " << c.mode;
      EXPECT_EQ(sim.ClientOf(d).room()->maxPlayers, c.size);
      EXPECT_EQ(sim.ClientOf(d).room()->customProperties.at("mode").AsInt(), c.mode);
    } else {
      EXPECT_FALSE(lastWasCreated);
      EXPECT_EQ(joined, c.expectRoom);
    }
  }
  // A full room takes nobody else: the one-player royale room made above is full.
  Device& late = NewPlayer("late");
  // Same request as the last case, mode 5 and size 1. That room already has its one player, so a
  // second room must be created.
  QuickJoinOrCreate(late, 5, 1);
  EXPECT_TRUE(lastWasCreated);
}

// A server whose rooms hold fewer players than a mode asks for makes them at its limit; quick
// joins of that mode still find them.
TEST(RoomsLimitTest, QuickJoinFindsRoomsTheServerMadeSmallerThanTheModeAsked) {
  server::ServerConfig config;
  // Below the 10 places both players ask for, so the room gets 6, and a plain comparison of 10
  // with 6 would find nothing.
  config.maxPlayersPerRoom = 6;
  SimHarness sim(config);
  std::vector<Device*> players;
  for (const char* name : {"first", "second"}) {
    Device& d = sim.AddDevice(name);
    ASSERT_TRUE(sim.Connect(d, name));
    players.push_back(&d);
  }
  sim.On(*players[0], [] {
    Network::events().JoinRandomFailed.Subscribe(
        [](NetFailure, std::string) { Network::CreateRoom("small", ModeRoom(5, 10)); });
    Network::JoinRandomRoom({{"mode", NetValue(5)}, {"pass", NetValue("")}}, 10);
  });
  ASSERT_TRUE(sim.RunUntil([&] { return sim.ClientOf(*players[0]).inRoom(); }));
  EXPECT_EQ(sim.ClientOf(*players[0]).room()->maxPlayers, 6);
  // This device has no handler that creates a room, so the wait below succeeds only if the quick
  // join finds the existing one.
  sim.On(*players[1], [] { Network::JoinRandomRoom({{"mode", NetValue(5)}, {"pass", NetValue("")}}, 10); });
  ASSERT_TRUE(sim.RunUntil([&] { return sim.ClientOf(*players[1]).inRoom(); }));
  EXPECT_EQ(sim.ClientOf(*players[1]).room()->name, "small");
}

TEST_F(RoomsTest, NamedJoinFailuresCarryTheirReason) {
  Device& host = NewPlayer("host");
  ASSERT_TRUE(sim.CreateRoom(host, "Full", ModeRoom(0, 1)));
  Device& closer = NewPlayer("closer");
  ASSERT_TRUE(sim.CreateRoom(closer, "Closed", ModeRoom(0, 10)));
  // One of 10 places is taken here, so the refusal expected later comes from the room's state and
  // not from its size.
  sim.On(closer, [] { Network::client().SetRoomState(false, true, 10); });
  Device& locker = NewPlayer("locker");
  ASSERT_TRUE(sim.CreateRoom(locker, "Locked", ModeRoom(0, 10, "pw")));
  sim.Run(3);

  Device& guest = NewPlayer("guest");
  std::vector<NetFailure> failures;
  sim.On(guest, [&] {
    Network::events().JoinRoomFailed.Subscribe([&](NetFailure code, std::string text) {
      failures.push_back(code);
      EXPECT_FALSE(text.empty());
    });
  });
  // The Locked case differs from the right password only in letter case: PW must fail where pw
  // succeeds after the loop.
  struct Case {
    std::string room, password;
    NetFailure expected;
  } cases[] = {{"Full", "", NetFailure::RoomFull},
               {"Closed", "", NetFailure::RoomClosed},
               {"Nowhere", "", NetFailure::RoomMissing},
               {"Locked", "PW", NetFailure::WrongPassword}};
  for (const Case& c : cases) {
    EXPECT_FALSE(sim.JoinRoom(guest, c.room, c.password)) << c.room;
    // Guards back() on an empty list. The four expected codes differ, so a later case that raised
    // no event would show the previous code and fail.
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.back(), c.expected) << c.room;
  }
  EXPECT_TRUE(sim.JoinRoom(guest, "Locked", "pw"));
  // Two rooms cannot share a name.
  Device& copycat = NewPlayer("copycat");
  NetFailure createFailure{};
  sim.On(copycat, [&] {
    Network::events().CreateRoomFailed.Subscribe([&](NetFailure code, std::string) { createFailure = code; });
  });
  // The harness waits only for a joined room here, so a refusal comes back as false after its full
  // 600 frames.
  EXPECT_FALSE(sim.CreateRoom(copycat, "Locked", ModeRoom(0, 10)));
  EXPECT_EQ(createFailure, NetFailure::NameTaken);
}

TEST_F(RoomsTest, PasswordIsCheckedByTheServerAndNeverSentToOtherClients) {
  const std::string secret = "s3cret-pass";
  bool leaked = false;
  // Set before the first device connects, so the connection traffic is covered too. Packets
  // towards the server are skipped because the host and the guest must send the password there.
  sim.net.tap = [&](net::PeerId, bool toServer, net::Channel, std::span<const uint8_t> data) {
    if (toServer) return;
    std::string bytes(data.begin(), data.end());
    if (bytes.find(secret) != std::string::npos) leaked = true;
  };
  Device& browser = NewPlayer("browser");
  sim.On(browser, [] { Network::JoinLobby(); });
  Device& host = NewPlayer("host");
  ASSERT_TRUE(sim.CreateRoom(host, "Private", ModeRoom(0, 10, secret)));
  ASSERT_TRUE(sim.RunUntil([&] { return !sim.ClientOf(browser).roomList().empty(); }));
  const RoomInfo& listed = sim.ClientOf(browser).roomList().front();
  EXPECT_TRUE(listed.isLocked);
  EXPECT_EQ(listed.customProperties.at("pass").AsString(), "");
  EXPECT_TRUE(sim.ClientOf(host).room()->isLocked);

  Device& guest = NewPlayer("guest");
  EXPECT_FALSE(sim.JoinRoom(guest, "Private", "guess"));
  EXPECT_TRUE(sim.JoinRoom(guest, "Private", secret));
  // Lets the traffic that follows the join pass the tap before the verdict.
  sim.Run(5);
  EXPECT_FALSE(leaked);
}

TEST_F(RoomsTest, OnlyClientsWithTheSameVersionMeet) {
  Device& oldOne = sim.AddDevice("old");
  ASSERT_TRUE(sim.Connect(oldOne, "old", "v1"));
  ASSERT_TRUE(sim.CreateRoom(oldOne, "Arena", ModeRoom(1, 10)));
  Device& newOne = sim.AddDevice("new");
  ASSERT_TRUE(sim.Connect(newOne, "new", "v2"));
  EXPECT_FALSE(sim.JoinRoom(newOne, "Arena"));
  sim.On(newOne, [] { Network::JoinLobby(); });
  // The list needs frames to arrive; checked at once, it would be empty whatever the server sent.
  sim.Run(10);
  EXPECT_TRUE(sim.ClientOf(newOne).roomList().empty());
}

TEST_F(RoomsTest, MasterClientPassesToTheLowestActorWhenItLeaves) {
  Device& a = NewPlayer("a");
  Device& b = NewPlayer("b");
  Device& c = NewPlayer("c");
  ASSERT_TRUE(sim.CreateRoom(a, "Arena", ModeRoom(1, 10)));
  ASSERT_TRUE(sim.JoinRoom(b, "Arena"));
  ASSERT_TRUE(sim.JoinRoom(c, "Arena"));
  sim.Run(3);
  EXPECT_TRUE(sim.ClientOf(a).isMasterClient());
  EXPECT_EQ(sim.ClientOf(c).room()->playerCount(), 3);
  // Recorded on c, which neither leaves nor takes over in the first hand-over; comparing whole
  // vectors also catches a repeated event.
  std::vector<int> switchedOnC;
  std::vector<std::string> leftOnC;
  sim.On(c, [&] {
    Network::events().MasterClientSwitched.Subscribe(
        [&](NetPlayer p) { switchedOnC.push_back(p.actorNumber); });
    Network::events().PlayerLeftRoom.Subscribe([&](NetPlayer p) { leftOnC.push_back(p.nickName); });
  });
  sim.On(a, [] { Network::LeaveRoom(); });
  sim.Run(5);
  EXPECT_EQ(leftOnC, std::vector<std::string>{"a"});
  EXPECT_EQ(switchedOnC, std::vector<int>{sim.ClientOf(b).localActor()});
  EXPECT_TRUE(sim.ClientOf(b).isMasterClient());
  EXPECT_FALSE(sim.ClientOf(c).isMasterClient());
  // A lost connection hands over the same way.
  sim.On(b, [] { Network::Disconnect(); });
  sim.Run(5);
  EXPECT_TRUE(sim.ClientOf(c).isMasterClient());
  EXPECT_EQ(sim.ClientOf(c).room()->playerCount(), 1);
}

TEST_F(RoomsTest, PropertiesMergeAndLobbyListsOnlyTheChosenKeys) {
  Device& browser = NewPlayer("browser");
  sim.On(browser, [] { Network::JoinLobby(); });
  Device& host = NewPlayer("host");
  Device& guest = NewPlayer("guest");
  ASSERT_TRUE(sim.CreateRoom(host, "Arena", ModeRoom(1, 10)));
  ASSERT_TRUE(sim.JoinRoom(guest, "Arena"));
  int changes = 0;
  sim.On(guest,
         [&] { Network::events().RoomPropertiesUpdated.Subscribe([&](const NetProps&) { changes++; }); });
  sim.On(host, [] {
    Network::SetRoomProperties({{"starttime", NetValue("1012.5")}, {"zstarttime", NetValue(3.0)}});
  });
  sim.Run(10);
  const NetRoom* room = sim.ClientOf(guest).room();
  // Two keys set in one call must arrive as one event.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(room->customProperties.at("starttime").AsString(), "1012.5");
  EXPECT_EQ(room->customProperties.at("mode").AsInt(), 1);  // merged, not replaced
  const auto& list = sim.ClientOf(browser).roomList();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].playerCount, 2);
  EXPECT_EQ(list[0].customProperties.count("starttime"), 1u);
  EXPECT_EQ(list[0].customProperties.count("zstarttime"), 0u);
  // A room that empties leaves the list.
  sim.On(host, [] { Network::LeaveRoom(); });
  sim.On(guest, [] { Network::LeaveRoom(); });
  sim.Run(15);
  EXPECT_TRUE(sim.ClientOf(browser).roomList().empty());
  EXPECT_EQ(sim.server->roomCount(), 0u);
}

TEST_F(RoomsTest, ServerTimeAgreesAcrossDevicesAndNeverRunsBackwards) {
  net::LinkSettings slow{0.030, 0.010, 0.0};
  // The local clocks are 173 s apart (-50 and +123), so the times agree only if each device
  // corrects for its own offset.
  Device& a = sim.AddDevice("a", slow, -50.0);
  Device& b = sim.AddDevice("b", {0.002, 0.0, 0.0}, 123.0);
  ASSERT_TRUE(sim.Connect(a, "a"));
  ASSERT_TRUE(sim.Connect(b, "b"));
  sim.Run(120);
  double last = 0;
  for (int i = 0; i < 60; ++i) {
    // Both reads and the server's fall between the same two steps, so the network clock doesn't
    // move between them. The tolerance of 0.025 s is one and a half frames.
    double ta = sim.On(a, [] { return Network::time(); });
    double tb = sim.On(b, [] { return Network::time(); });
    EXPECT_NEAR(ta, tb, 0.025);  // frame-stepped: replies wait for the next frame
    EXPECT_NEAR(ta, sim.server->Now(), 0.025);
    EXPECT_GE(ta, last);
    last = ta;
    sim.Step();
  }
}

}  // namespace
}  // namespace bf::sim
