// Capture the flag over the in-memory service: the master client judges who touches which flag
// and point, every device agrees where each flag is and what the score says, and calls that do
// not come from the judge change nothing.
#include "match/modes_fixture.h"

#include "match/capture_flag_mode_manager.h"
#include "match/flag.h"
#include "platform/net/network_view.h"

namespace bf::test {
namespace {

// Cyberpunk's flags and points.
constexpr Vector3 FLAG_A{0, 0, -52}, POINT_A{-8, 0, -51}, FLAG_B{0, 0, 52}, POINT_B{8, 0, 51};
constexpr Vector3 MIDFIELD{0, 0, 0};

class CaptureFlagTest : public ModesTest {
 protected:
  // A failed assertion here keeps the test body from running. The order matters: alpha hosts,
  // which makes his device the judge, and the tests rely on him being side A and bravo side B.
  void SetUp() override {
    ASSERT_TRUE(Host(alpha));
    ASSERT_TRUE(Join(bravo));
    ASSERT_TRUE(match_probe::AllSeeAll(sim, {&alpha, &bravo}));
    ASSERT_EQ(Ours(alpha)->myTeam, TeamID::TeamA);
    ASSERT_EQ(Ours(bravo)->myTeam, TeamID::TeamB);
    // Both players are parked at midfield, some 50 units from the flags and points, so no touch
    // happens until a test moves someone.
    Teleport(alpha, MIDFIELD + Vector3{-3, 0, 0});
    Teleport(bravo, MIDFIELD + Vector3{3, 0, 0});
  }
  // Each device has its own copy of the flag, so the answer depends on which device is asked.
  Flag* FlagOf(Device& d, TeamID team) {
    return sim.On(d, [team] { return Flag::Of(team); });
  }
  CaptureFlagModeManager* Manager(Device& d) {
    return sim.On(d, [] { return CaptureFlagModeManager::instance(); });
  }
  // The name of the carrier `d` shows, "" for none.
  std::string Carrier(Device& d, TeamID flag) {
    // The carrier is null when nobody holds the flag, which is reported as an empty name.
    CharacterMotor* c = FlagOf(d, flag)->myOwner.get();
    return c ? c->playerInfo.name : "";
  }
  // Compares the judge's device and the other one with the same expectation, so a result that
  // never left the judge fails here.
  void ExpectEverywhere(TeamID flag, const std::string& carrier, bool onBase, int a, int b) {
    for (Device* d : {&alpha, &bravo}) {
      SCOPED_TRACE(d->name());
      EXPECT_EQ(Carrier(*d, flag), carrier);
      EXPECT_EQ(FlagOf(*d, flag)->isOnBase, onBase);
      EXPECT_EQ(Manager(*d)->teamAScore, a);
      EXPECT_EQ(Manager(*d)->teamBScore, b);
    }
  }
  // Created in this order while the fixture is built, before SetUp uses them to host and join.
  Device& alpha = Player("alpha", GameMode::CaptureFlag);
  Device& bravo = Player("bravo", GameMode::CaptureFlag);
};

TEST_F(CaptureFlagTest, TouchesOfFlagsAndPointsFollowTheRules) {
  // The rows are one continuous story, and each starts from the state the previous one left. The
  // flag alpha lifts in the second row is the one he scores with in the fourth, and that 1 to 0
  // stands in the rows after it. They cannot be reordered or run singly.
  struct Step {
    const char* what;
    Device* mover;
    Vector3 to;
    TeamID flag;
    std::string carrier;
    bool onBase;
    int a, b;
  } steps[] = {
      {"a side cannot lift its own flag from its base", &alpha, FLAG_A, TeamID::TeamA, "", true, 0, 0},
      {"the enemy flag is picked up", &alpha, FLAG_B, TeamID::TeamB, "alpha", false, 0, 0},
      {"carried onto the flag's own base it stays carried", &alpha, POINT_B, TeamID::TeamB, "alpha", false, 0,
       0},
      {"carried onto our point it scores and goes home", &alpha, POINT_A, TeamID::TeamB, "", true, 1, 0},
      {"bravo takes our flag", &bravo, FLAG_A, TeamID::TeamA, "bravo", false, 1, 0},
      {"onto its own side's point nothing happens", &bravo, POINT_A, TeamID::TeamA, "bravo", false, 1, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    Teleport(*s.mover, s.to);
    ExpectEverywhere(s.flag, s.carrier, s.onBase, s.a, s.b);
  }
  // Captures are counted by view id. Bravo's device finds alpha's character through its own copy,
  // which carries the same id, and must also report 1.
  EXPECT_EQ(sim.On(alpha, [&] { return Manager(alpha)->CapturesOf(Ours(alpha)->ViewId()); }), 1);
  EXPECT_EQ(sim.On(bravo, [&] { return Manager(bravo)->CapturesOf(CharacterOf(bravo, alpha)->ViewId()); }),
            1);
}

TEST_F(CaptureFlagTest, APlayerJoiningMidMatchLearnsTheScoresAndWhoCapturedHowMany) {
  // Alpha takes the enemy flag and brings it to his own point, so the score is 1 to 0 before
  // charlie exists. Charlie can only know this if it is sent to him on joining.
  Teleport(alpha, FLAG_B);
  Teleport(alpha, POINT_A);
  Teleport(bravo, FLAG_A);  // carried when charlie arrives
  // Read on alpha's device but used on charlie's below, which works because a character's view id
  // is the same on all devices.
  int alphaView = sim.On(alpha, [&] { return Ours(alpha)->ViewId(); });
  Device& charlie = Player("charlie", GameMode::CaptureFlag);
  ASSERT_TRUE(Join(charlie));
  ASSERT_TRUE(match_probe::AllSeeAll(sim, {&alpha, &bravo, &charlie}));
  sim.Run(10);
  EXPECT_EQ(Manager(charlie)->teamAScore, 1);
  EXPECT_EQ(Manager(charlie)->CapturesOf(alphaView), 1);
  EXPECT_EQ(Carrier(charlie, TeamID::TeamA), "bravo");
}

TEST_F(CaptureFlagTest, ADroppedFlagLiesInOnePlaceForAllAndItsOwnSideReturnsIt) {
  Teleport(bravo, FLAG_A);
  ASSERT_EQ(Carrier(alpha, TeamID::TeamA), "bravo");
  // A spot 22 units in front of the base of flag A, so a flag lying here cannot be mistaken for
  // one that went home.
  Vector3 fall{4, 0, -30};
  Teleport(bravo, fall);
  sim.On(bravo, [&] { Ours(bravo)->ApplyDamage(1000.0f, 0); });
  sim.Run(20);
  for (Device* d : {&alpha, &bravo}) {
    Flag* f = FlagOf(*d, TeamID::TeamA);
    EXPECT_TRUE(f->dropped()) << d->name();
    EXPECT_LT(Vector3::Distance(f->transform()->position(), fall), 0.6f) << d->name();
    // Being carried must not leave the flag stretched or shrunk once it is let go.
    EXPECT_NEAR(f->transform()->localScale().x, 1.0f, 1e-4f);
  }
  // Our own dropped flag goes home at our touch, and scores for nobody.
  Teleport(alpha, fall);
  // The same touch that does nothing at the base sends a dropped flag home, and the score stays 0
  // to 0.
  ExpectEverywhere(TeamID::TeamA, "", true, 0, 0);
  // Asked on bravo's device, which did not make the touch, so the return must have travelled.
  EXPECT_LT(Vector3::Distance(FlagOf(bravo, TeamID::TeamA)->transform()->position(), FLAG_A), 0.01f);
}

TEST_F(CaptureFlagTest, FlagAndScoreCallsFromAnyoneButTheJudgeChangeNothing) {
  int bravoView = sim.On(bravo, [&] { return Ours(bravo)->ViewId(); });
  sim.On(bravo, [&] {
    // Bravo is not the master client. The three calls claim the flag, a score of 0 to 9 and a
    // capture for himself. They go to all devices, his own included, so each receiver has to
    // refuse them.
    FlagOf(bravo, TeamID::TeamA)->GetComponent<NetworkView>()->RPC("SetFlagBusy", RpcTarget::All, bravoView);
    Manager(bravo)->GetComponent<NetworkView>()->RPC("SyncCFScore", RpcTarget::All, 0, 9);
    Manager(bravo)->GetComponent<NetworkView>()->RPC("OnFlagCapturedR", RpcTarget::All, bravoView);
  });
  sim.Run(10);
  ExpectEverywhere(TeamID::TeamA, "", true, 0, 0);
  // The capture count is separate from the flag and the score, so it gets its own check.
  EXPECT_EQ(sim.On(alpha, [&] { return Manager(alpha)->CapturesOf(bravoView); }), 0);
}

TEST_F(CaptureFlagTest, TheEndOfAMatchSendsEveryFlagHome) {
  Teleport(bravo, FLAG_A);
  ASSERT_EQ(Carrier(bravo, TeamID::TeamA), "bravo");
  // Read before the next frame: bravo still stands on the spot where he took it.
  for (Device* d : {&alpha, &bravo}) sim.On(*d, [] { GameController::MatchFinidhed().Invoke(); });
  // No frame has run since the event, so the flags must have been sent home by the event's
  // listeners themselves, on each device separately.
  for (Device* d : {&alpha, &bravo}) {
    EXPECT_TRUE(FlagOf(*d, TeamID::TeamA)->isOnBase);
    EXPECT_LT(Vector3::Distance(FlagOf(*d, TeamID::TeamA)->transform()->position(), FLAG_A), 0.01f);
  }
}

}  // namespace
}  // namespace bf::test
