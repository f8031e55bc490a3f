// The side choice at the start of a match: which modes choose and which join at once, the
// lists and "full" markers, the countdown that joins the smaller side, the one-player room
// and the battle royale of teams.
#include "ui/flow_fixture.h"

namespace bf::test {
namespace {

// Plays the side choice on simulated devices that share one server. A player enters a room, the
// simulation advances by frames, and the test reads the result from the panel's widgets, its
// fields through Selection() and ChosenTeam(). The first player of a test enters with true and
// later ones with false, and what a later player is offered depends on who has already joined, so
// the order of entries is part of each case. Ours() is dereferenced only after WaitInMatch() has
// succeeded.
class TeamSelectionTest : public FlowTest {};

TEST_F(TeamSelectionTest, ModesWithoutTeamsJoinAtOnceAndTheTeamModesAskForASide) {
  // `asks` drives each expectation both ways: the choice panel is up exactly when it is true,
  // while the match screen and our character exist exactly when it is false.
  struct Case {
    GameMode mode;
    bool asks;
  } cases[] = {{GameMode::PvP, false},
               {GameMode::Sandbox, false},
               {GameMode::ZombieSurvival, false},
               {GameMode::BattleRoyalePvP, false},
               {GameMode::TeamFight, true},
               {GameMode::CaptureFlag, true},
               {GameMode::BattleRoyaleTeams, true}};
  int i = 0;
  for (const Case& c : cases) {
    // The increment happens here, so the first case is player "p0" in "room1"; each case still
    // gets a player name and a room name of its own.
    Device& d = Player("p" + std::to_string(i++), c.mode);
    ASSERT_TRUE(InLobby(d));
    ASSERT_TRUE(sim.CreateRoom(d, "room" + std::to_string(i), Room(c.mode)));
    sim.Run(FPS);
    EXPECT_EQ(Shown(d, MatchPanelNames::TEAM_SELECTION), c.asks) << EnumName(c.mode);
    EXPECT_EQ(Shown(d, "MainUI"), !c.asks) << EnumName(c.mode);
    EXPECT_EQ(Ours(d) != nullptr, !c.asks) << EnumName(c.mode);
    // Holds for the team modes too: one second after entering nobody has tapped, and an empty room
    // gives no smaller side to join.
    EXPECT_EQ(ChosenTeam(d), TeamID::None) << EnumName(c.mode);
    sim.On(d, [] { Network::Disconnect(); });
  }
}

TEST_F(TeamSelectionTest, TheCountdownJoinsTheSmallerTeamAThirdOfASecondAfterTheLoadingShows) {
  Device& a = Player("alpha", GameMode::TeamFight);
  ASSERT_TRUE(EnterRoom(a, true));
  sim.Run(FPS);
  Tap(a, MatchPanelNames::SELECT_TEAM_A);
  ASSERT_TRUE(WaitInMatch(a));
  EXPECT_EQ(Ours(a)->myTeam, TeamID::TeamA);
  EXPECT_FALSE(Shown(a, MatchPanelNames::TEAM_SELECTION));
  EXPECT_TRUE(Shown(a, "MainUI"));

  Device& b = Player("bravo", GameMode::TeamFight);
  ASSERT_TRUE(EnterRoom(b, false));
  // Read before any further frame is run, so this is the label's starting value.
  EXPECT_EQ(TextOf(b, MatchPanelNames::TEAM_TIMER), "12");
  // Falling from 12 to under 11 takes about a second, time enough for the lists to be read; the
  // two-second limit only keeps a stuck counter from hanging the test.
  ASSERT_TRUE(sim.RunUntil([&] { return Selection(b)->timeCounter < 11.0f; }, 2 * FPS));
  // alpha is listed under team A; the room has space on both sides.
  EXPECT_EQ(Selection(b)->teamA_count, 1);
  EXPECT_EQ(Selection(b)->teamB_count, 0);
  EXPECT_EQ(TextOf(b, "PlayerName"), "alpha");
  EXPECT_TRUE(Shown(b, MatchPanelNames::SELECT_TEAM_A));
  EXPECT_TRUE(Shown(b, MatchPanelNames::SELECT_TEAM_B));
  EXPECT_FALSE(Shown(b, "MainUI"));

  // About ten seconds are left at this point, so a limit of twelve leaves some slack.
  ASSERT_TRUE(sim.RunUntil([&] { return Selection(b)->timeCounter < 1.0f; }, 12 * FPS));
  // The label reads "00" while up to a second still remains, for example at 0.98.
  EXPECT_EQ(TextOf(b, MatchPanelNames::TEAM_TIMER), "00");
  // The results of this wait and the next ones are not checked; if one ran out of time, the
  // expectations after it would report it.
  sim.RunUntil([&] { return Selection(b)->timeCounter <= 0.0f; }, FPS);
  EXPECT_EQ(TextOf(b, MatchPanelNames::TEAM_TIMER), TeamSelectionPanel::JOINING_RANDOM);
  EXPECT_FALSE(Shown(b, MatchPanelNames::TEAM_LOADING));
  sim.RunUntil([&] { return Selection(b)->timeCounter < -0.7f; }, FPS);
  EXPECT_TRUE(Shown(b, MatchPanelNames::TEAM_LOADING));
  sim.RunUntil([&] { return Selection(b)->timeCounter < -1.25f; }, FPS);
  // Together with the check six frames later this brackets the join: no side is chosen just past
  // -1.25, and team B is chosen right after. Alpha alone on team A makes it 1 : 0, so B is the
  // smaller side.
  EXPECT_EQ(ChosenTeam(b), TeamID::None);
  sim.Run(6);
  EXPECT_EQ(ChosenTeam(b), TeamID::TeamB);
  // The two bounds keep the counter in the 0.05 s just below JOIN_AT, so a join at a clearly
  // different moment fails even if the side is right.
  EXPECT_LT(Selection(b)->timeCounter, TeamSelectionPanel::JOIN_AT);
  EXPECT_GT(Selection(b)->timeCounter, TeamSelectionPanel::JOIN_AT - 0.05f);
  ASSERT_TRUE(WaitInMatch(b));
  EXPECT_EQ(Ours(b)->myTeam, TeamID::TeamB);
  EXPECT_TRUE(Shown(b, "MainUI"));
}

// Tells a fresh count from a stale one. Bravo's lists were read at 1 : 0, which would send him to
// team B; by the end of his countdown it is 1 : 2, so the right answer is team A.
TEST_F(TeamSelectionTest, TheCountdownCountsThePlayersWhoChoseWhileItRan) {
  Device& a = Player("alpha", GameMode::TeamFight);
  ASSERT_TRUE(EnterRoom(a, true));
  sim.Run(FPS);
  Tap(a, MatchPanelNames::SELECT_TEAM_A);
  ASSERT_TRUE(WaitInMatch(a));
  Device& b = Player("bravo", GameMode::TeamFight);
  ASSERT_TRUE(EnterRoom(b, false));
  ASSERT_TRUE(sim.RunUntil([&] { return Selection(b)->timeCounter < 11.0f; }, 2 * FPS));
  // Two more arrive after bravo's lists were read and both take team B.
  for (const char* name : {"charlie", "delta"}) {
    Device& d = Player(name, GameMode::TeamFight);
    ASSERT_TRUE(EnterRoom(d, false));
    sim.Run(FPS);
    Tap(d, MatchPanelNames::SELECT_TEAM_B);
    ASSERT_TRUE(WaitInMatch(d));
  }
  // Bravo's countdown has been running while the others entered. Fourteen seconds outlast even a
  // whole one, from 12 down to the join a little below -1.25.
  ASSERT_TRUE(sim.RunUntil([&] { return ChosenTeam(b) != TeamID::None; }, 14 * FPS));
  EXPECT_EQ(ChosenTeam(b), TeamID::TeamA);
}

TEST_F(TeamSelectionTest, ATeamWithHalfTheRoomShowsFullAndLosesItsButton) {
  Device& a = Player("alpha", GameMode::CaptureFlag);
  // A room for two allows one player a side, so alpha alone fills team B.
  ASSERT_TRUE(EnterRoom(a, true, 2));
  sim.Run(FPS);
  sim.On(a, [&] { Selection(a)->JoinToTeam_B(); });
  ASSERT_TRUE(WaitInMatch(a));
  Device& b = Player("bravo", GameMode::CaptureFlag);
  ASSERT_TRUE(EnterRoom(b, false));
  sim.Run(FPS);
  EXPECT_TRUE(Shown(b, MatchPanelNames::FULL_TEAM_B));
  EXPECT_FALSE(Shown(b, MatchPanelNames::SELECT_TEAM_B));
  EXPECT_FALSE(Shown(b, MatchPanelNames::FULL_TEAM_A));
  Tap(b, MatchPanelNames::SELECT_TEAM_A);
  ASSERT_TRUE(WaitInMatch(b));
  EXPECT_EQ(Ours(b)->myTeam, TeamID::TeamA);
}

TEST_F(TeamSelectionTest, AOnePlayerRoomJoinsTeamAOnceTheListsAreRead) {
  Device& a = Player("alpha", GameMode::TeamFight);
  ASSERT_TRUE(EnterRoom(a, true, 1));
  // Stops six frames short of the list delay, then ten more frames go four past it, so the join is
  // tied to the reading of the lists and not to the countdown.
  sim.Run(static_cast<int>(TeamSelectionPanel::LIST_DELAY * FPS) - 6);
  EXPECT_EQ(ChosenTeam(a), TeamID::None);
  sim.Run(10);
  EXPECT_EQ(ChosenTeam(a), TeamID::TeamA);
  ASSERT_TRUE(WaitInMatch(a));
  EXPECT_EQ(Ours(a)->myTeam, TeamID::TeamA);
}

// With 0 : 0 there is no smaller side and alpha is left to choose. Once alpha is on team A it is 1
// : 0, and bravo is put on team B within a second, without a tap and long before a twelve-second
// countdown could end.
TEST_F(TeamSelectionTest, TheBattleRoyaleOfTeamsJoinsTheSmallerSideAtOnceAndWaitsOnATie) {
  Device& a = Player("alpha", GameMode::BattleRoyaleTeams);
  ASSERT_TRUE(EnterRoom(a, true));
  sim.Run(2 * FPS);
  EXPECT_EQ(ChosenTeam(a), TeamID::None);  // 0 : 0, the player chooses
  sim.On(a, [&] { Selection(a)->JoinToTeam_A(); });
  ASSERT_TRUE(WaitInMatch(a));
  Device& b = Player("bravo", GameMode::BattleRoyaleTeams);
  ASSERT_TRUE(EnterRoom(b, false));
  sim.Run(FPS);
  EXPECT_EQ(ChosenTeam(b), TeamID::TeamB);
}

}  // namespace
}  // namespace bf::test
