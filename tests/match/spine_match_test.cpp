// The match spine over the in-memory service: devices join a room, load the map scene, spawn
// their characters at the mode's points and share one clock from the room's start time;
// kills, assists and team scores; the battle-royale end; the master hand-over.
#include <gtest/gtest.h>

#include "match/match_probe.h"
#include "match/match_room_options.h"
#include "match/side_picker.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "character/character_motor.h"
#include "data/game_config_data.h"
#include "data/storage_controller.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "match/match_scene.h"
#include "match/multiplayer_controller.h"
#include "match/start_time_text.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "sim/sim_harness.h"

namespace bf {
namespace {

// sim.Run and the limit of sim.RunUntil count frames, so a wait given in seconds is multiplied by
// this: 3 * FPS takes the 220-second clock to about 217.
constexpr int FPS = 60;

// Fixture for matches of several devices in one process. Statics such as gameType() belong to the
// device that sim.On makes current, so they are read and set inside it.
class SpineTest : public ::testing::Test {
 protected:
  SpineTest() { RegisterMatchScenes(); }

  sim::SimHarness sim;

  // A device with the rooms controller, in the lobby, playing `mode`.
  // Without `sidePanel` the device has no side choice of its own, as a computer player's.
  Device& Player(const std::string& name, GameMode mode, double levelDuration = 220.0,
                 bool sidePanel = true) {
    Device& d = sim.AddDevice(name);
    sim.On(d, [&] {
      GameObject::Create("MultiplayerController")->AddComponent<MultiplayerController>();
      MultiplayerController::gameType() = mode;
      // Set before the device enters a room. Devices that share a room are given the same
      // duration, because each works out its own clock from the common start time.
      GameConfigData::Current().levelDuration = levelDuration;
      if (sidePanel) test::SidePicker::Install();
      // Done inside sim.On so that the handlers hang on this device's events, and before
      // connecting so that nothing raised on the way into the match is missed.
      Subscribe(d);
    });
    EXPECT_TRUE(sim.Connect(d, name));
    return d;
  }
  void Subscribe(Device& d) {
    // The handlers keep this reference for the rest of the test. A std::map never moves its
    // elements, so adding further devices leaves it valid.
    Counters& c = counters[&d];
    GameController::MatchFinidhed().Subscribe([&c] { c.matchEnds++; });
    GameController::BattleRoyaleFinished().Subscribe([&c](const std::string& w) { c.winners.push_back(w); });
    GameController::OurPlayerKilled().Subscribe([&c] { c.ownDeaths++; });
    GameController::PlayerMakeKill().Subscribe([&c] { c.kills++; });
    GameController::PlayerMakeKillAssist().Subscribe([&c] { c.assists++; });
  }
  static RoomOptions Room(GameMode mode) { return test::MatchRoomOptions(mode); }
  GameController* GC(Device& d) { return test::match_probe::Controller(sim, d); }
  // Steps until `d` has its character and knows the room's start time.
  bool WaitInMatch(Device& d) { return test::match_probe::InMatch(sim, d); }
  bool InLobby(Device& d) { return test::match_probe::InLobby(sim, d); }
  // Creates the room "spine" with the mode the device already has, so the room's properties and
  // the device agree. The && chain stops at the first step that fails, and the caller's ASSERT
  // ends the test there.
  bool Host(Device& d) {
    GameMode mode = sim.On(d, [] { return MultiplayerController::gameType(); });
    return InLobby(d) && sim.CreateRoom(d, "spine", Room(mode)) && WaitInMatch(d);
  }
  bool Join(Device& d) { return InLobby(d) && sim.JoinRoom(d, "spine") && WaitInMatch(d); }
  // The character of `owner` as seen on `viewer`.
  CharacterMotor* CharacterOf(Device& viewer, Device& owner) {
    return test::match_probe::CharacterOf(sim, viewer, owner);
  }
  double ServerTime(Device& d) {
    return sim.On(d, [] { return Network::time(); });
  }

  // What one device has heard from GameController's events. winners keeps the announced names in
  // order, with "" for an end that has no winner.
  struct Counters {
    int matchEnds = 0, ownDeaths = 0, kills = 0, assists = 0;
    std::vector<std::string> winners;
  };
  std::map<Device*, Counters> counters;
};

TEST_F(SpineTest, CharacterSpawnsAtAGeneralPointOfTheMapAndTheClockRuns) {
  Device& a = Player("alpha", GameMode::PvP);
  ASSERT_TRUE(Host(a));
  EXPECT_EQ(sim.On(a, [] { return SceneManager::ActiveSceneName(); }), "Cyberpunk");
  GameController* gc = GC(a);
  ArenaScript* arena = sim.On(a, [] { return ArenaScript::instance(); });
  ASSERT_NE(arena, nullptr);
  Vector3 spawn = gc->OurPlayer->transform()->position();
  sim.Run(5);
  bool atPoint = std::any_of(arena->RespawnPoints.begin(), arena->RespawnPoints.end(),
                             [&](Transform* p) { return Vector3::Distance(p->position(), spawn) < 1.5f; });
  EXPECT_TRUE(atPoint);
  // rfind with position 0 can match only at the start, so this is a prefix check and leaves
  // whatever follows "None_" open.
  EXPECT_EQ(gc->OurPlayer->gameObject()->name().rfind("-------OurPlayer-------None_", 0), 0u);
  sim.Run(3 * FPS);
  EXPECT_NEAR(gc->TimeUntilTheEndOfLevel, 217.0, 0.5);
  EXPECT_EQ(gc->Players.size(), 1u);  // our own character reported in
  // AllPlayers has two entries although one device is in the room, so a sum over it must take care
  // not to count our character twice; the kills test checks that through MyTeamScore.
  EXPECT_EQ(gc->AllPlayers().size(), 2u);
}

TEST_F(SpineTest, LateJoinerSeesTheRemainingTimeAndEveryMatchEndsOnceForEveryone) {
  Device& a = Player("alpha", GameMode::PvP);
  ASSERT_TRUE(Host(a));
  double start = GC(a)->gameStartTime;
  // Leaves on server time; the 110-second frame limit just keeps a stuck clock from hanging the
  // test.
  sim.RunUntil([&] { return ServerTime(a) - start >= 100.0; }, 110 * FPS);
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Join(b));
  sim.Run(1);
  EXPECT_DOUBLE_EQ(GC(b)->gameStartTime, start);
  // 220 - 100 leaves 120. The tolerance of two seconds covers the time bravo needs to connect,
  // join and spawn.
  EXPECT_NEAR(GC(b)->TimeUntilTheEndOfLevel, 120.0, 2.0);

  sim.RunUntil([&] { return counters[&a].matchEnds > 0; }, 130 * FPS);
  // 0.05 s is three frames, so the end has to come from the clock itself and not from a coarse
  // timer.
  EXPECT_NEAR(ServerTime(a) - start, 220.0, 0.05);
  sim.Run(2);
  EXPECT_EQ(counters[&a].matchEnds, 1);
  EXPECT_EQ(counters[&b].matchEnds, 1);
  EXPECT_TRUE(GC(a)->OurPlayer->isPaused);
  EXPECT_TRUE(GC(b)->OurPlayer->isPaused);

  // Play again is clicked on bravo alone; alpha gets no click, and its next match end must still
  // come.
  sim.On(b, [&] { GC(b)->OnClickPlayAgain(); });
  sim.Run(5);
  EXPECT_FALSE(GC(b)->OurPlayer->isPaused);

  sim.RunUntil([&] { return counters[&a].matchEnds > 1; }, 225 * FPS);
  // Periods are counted from the room's start time: the second end falls at 2 * 220 = 440, not
  // shifted by the pause after the first or by the click.
  EXPECT_NEAR(ServerTime(a) - start, 440.0, 0.05);
  sim.Run(2);
  EXPECT_EQ(counters[&a].matchEnds, 2);
  EXPECT_EQ(counters[&b].matchEnds, 2);
  EXPECT_EQ(GC(b)->prevMatchIndex, 2);
}

TEST_F(SpineTest, AMasterArrivingInARoomWithAStartTimeKeepsItAndRewritesAnUnreadableOne) {
  // With a start 100 s ago the new master keeps the text and 220 - 100 = 120 remain. With "soon"
  // it cannot read a time, so the match starts afresh with the full 220.
  struct Case {
    double startsAgo;  // < 0: the room carries unreadable text
    double expectLeft;
  } cases[] = {{100.0, 120.0}, {-1.0, 220.0}};
  int i = 0;
  for (const Case& c : cases) {
    // The device of the previous case stays in its room, so each case needs a room name of its
    // own.
    std::string name = "preset" + std::to_string(i++);
    Device& a = Player(name, GameMode::PvP);
    ASSERT_TRUE(InLobby(a));
    RoomOptions options = Room(GameMode::PvP);
    // Put in before the room is created, so the master finds the property on arrival. ServerTime
    // needs a connected device, hence the lobby wait above.
    options.customRoomProperties["starttime"] =
        NetValue(c.startsAgo < 0 ? std::string("soon") : FormatStartTime(ServerTime(a) - c.startsAgo));
    ASSERT_TRUE(sim.CreateRoom(a, name, options));
    ASSERT_TRUE(WaitInMatch(a));
    sim.Run(2);
    EXPECT_NEAR(GC(a)->TimeUntilTheEndOfLevel, c.expectLeft, 1.0) << name;
  }
}

TEST_F(SpineTest, DevicesWithoutASidePanelSplitIntoTheTwoSidesOfATeamFight) {
  Device& a = Player("alpha", GameMode::TeamFight, 220.0, false);
  Device& b = Player("bravo", GameMode::TeamFight, 220.0, false);
  Device& c = Player("charlie", GameMode::TeamFight, 220.0, false);
  ASSERT_TRUE(Host(a));
  ASSERT_TRUE(Join(b));
  ASSERT_TRUE(Join(c));
  std::map<TeamID, int> sides;
  sim.Run(FPS);
  // operator[] starts a missing side at zero, so a side nobody took still compares correctly
  // below.
  for (Device* d : {&a, &b, &c}) sides[GC(*d)->OurPlayer->myTeam]++;
  EXPECT_EQ(sides[TeamID::None], 0);
  EXPECT_EQ(sides[TeamID::TeamA] + sides[TeamID::TeamB], 3);
  // With three characters in total, a difference of at most one allows only a 2-1 split.
  EXPECT_LE(std::abs(sides[TeamID::TeamA] - sides[TeamID::TeamB]), 1);

  // A mode without teams must leave the side at None. The room has another name because "spine" is
  // still in use.
  Device& free = Player("delta", GameMode::PvP, 220.0, false);
  ASSERT_TRUE(InLobby(free) && sim.CreateRoom(free, "free", Room(GameMode::PvP)) && WaitInMatch(free));
  EXPECT_EQ(GC(free)->OurPlayer->myTeam, TeamID::None);
}

TEST_F(SpineTest, SandboxPeriodsPassWithoutEndingTheMatch) {
  Device& a = Player("alpha", GameMode::Sandbox, 4.0);
  ASSERT_TRUE(Host(a));
  // 13 s hold three full periods of 4 s and one second more, so the index must reach 3 while no
  // match end is raised and nobody is paused.
  sim.Run(13 * FPS);
  EXPECT_GE(GC(a)->prevMatchIndex, 3);
  EXPECT_EQ(counters[&a].matchEnds, 0);
  EXPECT_FALSE(GC(a)->OurPlayer->isPaused);
}

TEST_F(SpineTest, KillsAndAssistsCreditOurScoreAndInTeamFightOurTeam) {
  Device& a = Player("alpha", GameMode::TeamFight);
  ASSERT_TRUE(Host(a));
  Device& b = Player("bravo", GameMode::TeamFight);
  ASSERT_TRUE(Join(b));
  sim.Run(10);
  CharacterMotor* ours = GC(a)->OurPlayer;
  // SidePicker gives a tie to TeamA, so alpha at 0-0 gets TeamA; bravo then counts 1-0 and gets
  // TeamB.
  EXPECT_EQ(ours->myTeam, TeamID::TeamA);
  EXPECT_EQ(GC(b)->OurPlayer->myTeam, TeamID::TeamB);  // the smaller side
  CharacterMotor* victim = CharacterOf(a, b);
  ASSERT_NE(victim, nullptr);

  // No damage is simulated: the killer's id is written on alpha's copy of bravo and the death is
  // reported by hand. A kill is worth 10 points.
  sim.On(a, [&] {
    victim->lastKillerId = ours->ViewId();
    GC(a)->OnPlayerKilled(victim);
  });
  EXPECT_EQ(ours->playerInfo.score, 10);
  EXPECT_EQ(ours->fragsCount, 1);
  EXPECT_EQ(GC(a)->teamScores, (TeamsScores{10, 0}));
  sim.On(a, [&] {
    // An id that is not ours rules out a kill, so the credit can come only from the damager list:
    // 10 + 3 = 13.
    victim->lastKillerId = 12345;
    victim->myDamagers = {ours->ViewId()};
    GC(a)->OnPlayerKilled(victim);
  });
  EXPECT_EQ(ours->playerInfo.score, 13);
  EXPECT_EQ(ours->playerInfo.killAssistsCount, 1);
  sim.On(a, [&] { GC(a)->OnPlayerKilled(ours); });
  EXPECT_EQ(ours->playerInfo.score, 13);  // our death is never our kill
  EXPECT_EQ(ours->playerInfo.deathCount, 1);
  EXPECT_EQ(counters[&a].ownDeaths, 1);
  EXPECT_EQ(counters[&a].kills, 1);
  EXPECT_EQ(counters[&a].assists, 1);
  sim.Run(10);
  // The assist counts for the team as well, 10 + 3 = 13, and the ten frames let the total reach
  // bravo.
  EXPECT_EQ(GC(b)->teamScores, (TeamsScores{13, 0}));
  EXPECT_EQ(sim.On(a, [&] { return GC(a)->MyTeamScore(); }), 13);  // our character counted once
}

TEST_F(SpineTest, KillsOutsideTeamFightLeaveTheTeamScores) {
  Device& a = Player("alpha", GameMode::PvP);
  ASSERT_TRUE(Host(a));
  Device& b = Player("bravo", GameMode::PvP);
  ASSERT_TRUE(Join(b));
  sim.Run(10);
  CharacterMotor* victim = CharacterOf(a, b);
  ASSERT_NE(victim, nullptr);
  sim.On(a, [&] {
    victim->lastKillerId = GC(a)->OurPlayer->ViewId();
    GC(a)->OnPlayerKilled(victim);
  });
  // The same kill as in the team fight gives the personal 10 points, but the team scores must stay
  // untouched.
  EXPECT_EQ(GC(a)->OurPlayer->playerInfo.score, 10);
  EXPECT_EQ(GC(a)->teamScores, (TeamsScores{0, 0}));
}

TEST_F(SpineTest, TheNewMasterClientBroadcastsItsTeamScores) {
  Device& a = Player("alpha", GameMode::TeamFight);
  ASSERT_TRUE(Host(a));
  Device& b = Player("bravo", GameMode::TeamFight);
  ASSERT_TRUE(Join(b));
  Device& c = Player("charlie", GameMode::TeamFight);
  ASSERT_TRUE(Join(c));
  sim.Run(10);
  // Written on bravo alone, so when charlie shows 7-3 later it can only have come from bravo.
  GC(b)->teamScores = {7, 3};  // what bravo last heard
  sim.On(a, [] { Network::Disconnect(); });
  // Alpha created the room and was its master; bravo has to take over before its broadcast can be
  // expected.
  ASSERT_TRUE(sim.RunUntil([&] { return sim.ClientOf(b).isMasterClient(); }, 10 * FPS));
  sim.Run(10);
  EXPECT_EQ(GC(c)->teamScores, (TeamsScores{7, 3}));
}

TEST_F(SpineTest, BattleRoyaleEndsWhenOneCharacterIsLeftEvenIfItIsOurs) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Host(a));
  Device& b = Player("bravo", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Join(b));
  sim.Run(10);
  std::string winner = GC(a)->OurPlayer->playerInfo.name;
  CharacterMotor* victim = CharacterOf(a, b);
  ASSERT_NE(victim, nullptr);
  sim.On(a, [&] {
    // Setting the flag by hand skips StartBattleRoyaleGame, so nobody is lifted into the air in
    // this test.
    GC(a)->battleRoyaleStarted = true;  // dropped in: the lobby is over
    victim->playerInfo.hitPoints = 0;
    GC(a)->OnPlayerKilled(victim);
  });
  sim.Run(10);
  // Comparing the whole list also fails on a second announcement, not just on a wrong name.
  EXPECT_EQ(counters[&a].winners, std::vector<std::string>{winner});
  EXPECT_EQ(counters[&b].winners, std::vector<std::string>{winner});
  EXPECT_EQ(counters[&b].matchEnds, 1);
  EXPECT_TRUE(GC(a)->OurPlayer->isPaused);
}

TEST_F(SpineTest, BattleRoyaleEndsWithNoNameWhenNobodyIsLeft) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Host(a));
  sim.On(a, [&] {
    GC(a)->battleRoyaleStarted = true;
    GC(a)->OurPlayer->playerInfo.hitPoints = 0;
    GC(a)->OnPlayerKilled(GC(a)->OurPlayer);
  });
  sim.Run(10);
  // One empty name is not the same as an empty list: the end must be announced even though nobody
  // won.
  EXPECT_EQ(counters[&a].winners, std::vector<std::string>{""});
}

TEST_F(SpineTest, OnlyTheMasterClientEndsOrStartsTheBattleRoyale) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Host(a));
  Device& b = Player("bravo", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Join(b));
  sim.Run(10);
  Vector3 before = GC(a)->OurPlayer->transform()->position();
  // Bravo is not the master, yet it sends both calls to everyone, itself included. Neither device
  // may take the finish, and alpha's character must not be moved.
  sim.On(b, [&] {
    GC(b)->networkView()->RPC("BattleRoyaleFinishedR", RpcTarget::All, std::string("bravo"));
    GC(b)->networkView()->RPC("StartBattleRoyaleR", RpcTarget::All);
  });
  sim.Run(10);
  EXPECT_TRUE(counters[&a].winners.empty());
  EXPECT_TRUE(counters[&b].winners.empty());
  EXPECT_NEAR(Vector3::Distance(GC(a)->OurPlayer->transform()->position(), before), 0.0f, 0.5f);

  sim.On(a, [&] { GC(a)->StartBattleRoyaleGame(); });
  sim.Run(3);
  // Three frames of falling cost very little of the 40, so a margin of 20 tells a drop from
  // ordinary movement.
  EXPECT_GT(GC(a)->OurPlayer->transform()->position().y, before.y + 20.0f);  // dropped from 40 up
}

TEST_F(SpineTest, EveryDeviceKeepsTheSameFinalCountersEvenForAKillReportedAfterTheEnd) {
  Device& a = Player("alpha", GameMode::PvP, 20.0);
  ASSERT_TRUE(Host(a));
  Device& b = Player("bravo", GameMode::PvP, 20.0);
  ASSERT_TRUE(Join(b));
  sim.Run(10);
  CharacterMotor* victim = CharacterOf(a, b);
  ASSERT_NE(victim, nullptr);
  int alphaView = GC(a)->OurPlayer->ViewId(), bravoView = GC(b)->OurPlayer->ViewId();
  // Used three times: during the match, between the counter reset and the final word, and after
  // the final word. Only the first two may count.
  auto kill = [&] {
    sim.On(a, [&] {
      victim->lastKillerId = alphaView;
      GC(a)->OnPlayerKilled(victim);
    });
  };
  kill();
  ASSERT_TRUE(sim.RunUntil([&] { return counters[&a].matchEnds > 0; }, 25 * FPS));
  // After the reset of the counters for the next match, before the final word, a kill of the
  // last moment arrives: it still belongs to the match that ended.
  sim.Run(static_cast<int>((GameController::END_OF_MATCH_RESET_DELAY + GameController::FINAL_WORD_DELAY) / 2 *
                           FPS));
  // The run above stops midway between the two delays, (reset + final word) / 2 after the end, so
  // the counters are already cleared but the final word is still to come.
  EXPECT_EQ(GC(a)->OurPlayer->fragsCount, 0);
  kill();
  EXPECT_EQ(GC(a)->OurPlayer->fragsCount, 0);
  EXPECT_EQ(GC(a)->FinalWordOf(alphaView), nullptr);  // not given yet
  // A full final-word delay from the midpoint goes safely past the moment it is given, and ten
  // more frames carry it to the other device.
  sim.Run(static_cast<int>(GameController::FINAL_WORD_DELAY * FPS) + 10);
  for (Device* d : {&a, &b}) {
    SCOPED_TRACE(d->name());
    const GameController::FinalWord* alpha = GC(*d)->FinalWordOf(alphaView);
    const GameController::FinalWord* bravo = GC(*d)->FinalWordOf(bravoView);
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(bravo, nullptr);
    // Two kills at 10 points make 20: the one during the match and the late one, though fragsCount
    // had already been reset.
    EXPECT_EQ(*alpha, (GameController::FinalWord{2, 0, 0, 20}));
    // Bravo was the victim twice, but kill() reports the death on alpha alone, so bravo's own
    // counters stay at zero.
    EXPECT_EQ(*bravo, (GameController::FinalWord{0, 0, 0, 0}));
  }
  // Later still, it counts nowhere.
  kill();
  EXPECT_EQ(GC(a)->FinalWordOf(alphaView)->kills, 2);
  EXPECT_EQ(GC(a)->OurPlayer->fragsCount, 0);
  // Someone else's word for alpha is refused.
  sim.On(b, [&] { GC(b)->networkView()->RPC("FinalWordR", RpcTarget::All, 1, alphaView, 9, 9, 9, 9); });
  // Bravo's nines name alpha's view for match 1; had they been accepted, the two kills would now
  // read 9.
  sim.Run(10);
  EXPECT_EQ(GC(a)->FinalWordOf(alphaView)->kills, 2);
}

}  // namespace
}  // namespace bf
