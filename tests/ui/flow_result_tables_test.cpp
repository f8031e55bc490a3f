// The result tables at the end of a match: the order of the rows, the coins and experience
// they pay once per match from every player's own last counters, the win count of the free-for-all winner,
// the team-fight and capture-the-flag winners (kept between showings), and the battle royale's winner.
#include <algorithm>

#include "services/statistics_manager.h"
#include "ui/battle_royale_pvp_final_table.h"
#include "ui/capture_flag_final_table.h"
#include "ui/final_table.h"
#include "ui/flow_fixture.h"
#include "ui/team_fight_final_table.h"
#include "ui/team_player_row_final.h"

namespace bf::test {
namespace {

class ResultTablesTest : public FlowTest {
 protected:
  // The names of the rows under a list, top to bottom.
  std::vector<std::string> RowNames(Device& d, const Ref<RectTransform>& list) {
    return sim.On(d, [&] {
      std::vector<std::string> names;
      for (Transform* t : list->transform()->children())
        if (auto* row = t->gameObject()->GetComponent<TeamPlayerRowFinal>();
            row && t->gameObject()->activeSelf())
          names.push_back(row->playerName->text);
      return names;
    });
  }
  // The kills column of the row named `name` ("" without one).
  std::string KillsOf(Device& d, const Ref<RectTransform>& list, const std::string& name) {
    return sim.On(d, [&] {
      for (Transform* t : list->transform()->children())
        if (auto* row = t->gameObject()->GetComponent<TeamPlayerRowFinal>();
            row && t->gameObject()->activeSelf() && row->playerName->text == name)
          return row->kills->text;
      return std::string();
    });
  }
  bool Locked(Device& d, FinalTableBase* table) {
    return sim.On(d, [&] { return table->lockPanel->activeSelf(); });
  }
  // Until every table that opened has its players' last words and has paid.
  bool RunToSettled(const std::vector<Device*>& ds) {
    return sim.RunUntil(
        [&] {
          for (Device* d : ds) {
            MatchPanels& p = Panels(*d);
            for (FinalTableBase* t : {static_cast<FinalTableBase*>(p.finalTable.get()),
                                      static_cast<FinalTableBase*>(p.teamFightTable.get())})
              if (t && t->settling()) return false;
          }
          return true;
        },
        static_cast<int>(FinalTableBase::FINAL_WORD_WAIT + 1) * FPS);
  }
};

TEST_F(ResultTablesTest, TheFreeForAllTableSortsByKillsAndPaysOurShareOncePerMatch) {
  std::vector<Device*> ds;
  for (const char* name : {"alpha", "bravo", "charlie", "delta"})
    ds.push_back(&Player(name, GameMode::PvP, 30.0));
  ASSERT_TRUE(Enter(*ds[0], true));
  for (size_t i = 1; i < ds.size(); ++i) ASSERT_TRUE(Enter(*ds[i], false));
  ASSERT_TRUE(AllSeeAll(ds));
  int kills[] = {1, 3, 2, 0};  // 6 in all
  for (size_t i = 0; i < ds.size(); ++i) SetKills(*ds[i], kills[i]);
  int expChanges = 0;
  sim.On(*ds[1], [&] { StatisticsManager::ExpChanged().Subscribe([&] { expChanges++; }); });
  std::vector<int> exp0;
  for (Device* d : ds) exp0.push_back(Exp(*d));

  ASSERT_TRUE(RunToMatchEnd(*ds[0], 35));
  sim.Run(2);
  Device& bravo = *ds[1];
  FinalTable* table = Panels(bravo).finalTable.get();
  EXPECT_TRUE(table->isShown());
  EXPECT_TRUE(Locked(bravo, table));
  ASSERT_TRUE(RunToSettled(ds));
  EXPECT_EQ(RowNames(bravo, table->scrollContent),
            (std::vector<std::string>{"bravo", "charlie", "alpha", "delta"}));
  // ceil(kills / 6 × 4 × 5), at least 1.
  int rewards[] = {4, 10, 7, 1};
  for (size_t i = 0; i < ds.size(); ++i) {
    EXPECT_EQ(Coins(*ds[i]), START_COINS + rewards[i]) << i;
    EXPECT_EQ(Exp(*ds[i]), exp0[i] + rewards[i]) << i;
    EXPECT_EQ(Wins(*ds[i]), i == 1 ? 1 : 0) << i;
  }
  EXPECT_EQ(TextOf(bravo, MatchPanelNames::TOTAL_COINS), "10");
  EXPECT_EQ(TextOf(bravo, MatchPanelNames::TOTAL_EXP), "10");
  EXPECT_EQ(expChanges, 1);
  EXPECT_FALSE(Locked(bravo, table));

  // Playing on pays nothing more until the next match ends; with no kills at all everyone
  // gets 1 and the top row a win.
  for (Device* d : ds) sim.On(*d, [&] { GC(*d)->OnClickPlayAgain(); });
  sim.Run(5 * FPS);
  EXPECT_FALSE(table->isShown());
  EXPECT_EQ(Coins(bravo), START_COINS + 10);
  ASSERT_TRUE(RunToMatchEnd(*ds[0], 35));
  ASSERT_TRUE(RunToSettled(ds));
  int wins = 0;
  for (size_t i = 0; i < ds.size(); ++i) {
    EXPECT_EQ(Coins(*ds[i]), START_COINS + rewards[i] + 1) << i;
    wins += Wins(*ds[i]);
  }
  EXPECT_GE(wins, 2);  // bravo's first and at least one more
}

// A kill counted on its player's device in the last moment has not reached the others when
// the match ends: their tables show it, and pay from it, once that device's last word is in.
TEST_F(ResultTablesTest, EveryDeviceShowsAndPaysFromEachPlayersOwnLastCounters) {
  Device& a = Player("alpha", GameMode::PvP, 30.0);
  Device& b = Player("bravo", GameMode::PvP, 30.0);
  ASSERT_TRUE(Enter(a, true));
  ASSERT_TRUE(Enter(b, false));
  ASSERT_TRUE(AllSeeAll({&a, &b}));
  SetKills(a, 2);
  SetKills(b, 1);
  sim.Run(FPS);
  sim.On(a, [&] { Ours(a)->fragsCount = 3; });  // told nobody yet
  ASSERT_TRUE(RunToMatchEnd(a, 35));
  sim.Run(2);
  FinalTable* table = Panels(b).finalTable.get();
  ASSERT_TRUE(table->isShown());
  EXPECT_EQ(KillsOf(b, table->scrollContent, "alpha"), "2");  // as bravo saw it so far
  EXPECT_EQ(Coins(b), START_COINS);                           // the reward waits for the word
  ASSERT_TRUE(RunToSettled({&a, &b}));
  for (Device* d : {&a, &b}) {
    FinalTable* t = Panels(*d).finalTable.get();
    EXPECT_EQ(KillsOf(*d, t->scrollContent, "alpha"), "3") << d->name();
    EXPECT_EQ(KillsOf(*d, t->scrollContent, "bravo"), "1") << d->name();
  }
  // ceil(3/4 × 2 × 5) and ceil(1/4 × 2 × 5): from 2 : 1 bravo would have had 4.
  EXPECT_EQ(Coins(a), START_COINS + 8);
  EXPECT_EQ(Coins(b), START_COINS + 3);
}

TEST_F(ResultTablesTest, TheTeamFightWinnerGetsOneMoreAndAScorelessMatchKeepsTheLastWinner) {
  Device& a = Player("alpha", GameMode::TeamFight, 30.0);
  Device& b = Player("bravo", GameMode::TeamFight, 30.0);
  ASSERT_TRUE(Enter(a, true, TeamID::TeamA));
  ASSERT_TRUE(Enter(b, false, TeamID::TeamB));
  ASSERT_TRUE(AllSeeAll({&a, &b}));
  SetKills(a, 1);
  sim.On(a, [&] { Ours(a)->AddScore(10); });
  ASSERT_TRUE(RunToMatchEnd(a, 35));
  ASSERT_TRUE(RunToSettled({&a, &b}));
  TeamFightFinalTable* ta = Panels(a).teamFightTable.get();
  EXPECT_TRUE(ta->isShown());
  EXPECT_EQ(ta->winnerTeam, TeamID::TeamA);
  EXPECT_TRUE(Shown(a, "WinLabel"));
  EXPECT_FALSE(Shown(a, "DefeatLabel"));
  EXPECT_TRUE(Shown(b, "DefeatLabel"));
  EXPECT_EQ(RowNames(a, ta->teamAPlayersScrollContent), std::vector<std::string>{"alpha"});
  EXPECT_EQ(RowNames(a, ta->teamBPlayersScrollContent), std::vector<std::string>{"bravo"});
  EXPECT_EQ(Coins(a), START_COINS + 11);  // ceil(1/1 × 2 × 5) + 1
  EXPECT_EQ(Coins(b), START_COINS + 1);
  sim.Run(FPS);
  EXPECT_EQ(GC(b)->teamScores, (TeamsScores{0, 0}));  // reset by the master client

  for (Device* d : {&a, &b}) sim.On(*d, [&] { GC(*d)->OnClickPlayAgain(); });
  ASSERT_TRUE(RunToMatchEnd(a, 35));
  ASSERT_TRUE(RunToSettled({&a, &b}));
  EXPECT_EQ(ta->winnerTeam, TeamID::TeamA);  // 0 : 0 keeps it
  EXPECT_EQ(Coins(a), START_COINS + 11 + 2);
  EXPECT_EQ(Coins(b), START_COINS + 1 + 1);
}

TEST_F(ResultTablesTest, TheTeamFightWinnerIsTheHigherScoreWithTiesToTeamB) {
  struct Case {
    int a, b;
    TeamID previous, winner;
  } cases[] = {{5, 5, TeamID::TeamA, TeamID::TeamB},
               {6, 5, TeamID::None, TeamID::TeamA},
               {0, 3, TeamID::TeamA, TeamID::TeamB},
               {0, 0, TeamID::TeamA, TeamID::TeamA},
               {0, 0, TeamID::None, TeamID::None}};
  for (const Case& c : cases)
    EXPECT_EQ(TeamFightFinalTable::Winner(c.a, c.b, c.previous), c.winner) << c.a << ":" << c.b;
  EXPECT_EQ(FinalTableBase::KillShareReward(3, 6, 4), 10);
  EXPECT_EQ(FinalTableBase::KillShareReward(0, 0, 4), 1);
}

TEST_F(ResultTablesTest, CaptureTheFlagPaysSevenAndFourteenToTheWinnersAndThreeAndSixOtherwise) {
  Device& a = Player("alpha", GameMode::CaptureFlag, 30.0);
  Device& b = Player("bravo", GameMode::CaptureFlag, 30.0);
  ASSERT_TRUE(Enter(a, true, TeamID::TeamA));
  ASSERT_TRUE(Enter(b, false, TeamID::TeamB));
  int expA = Exp(a), expB = Exp(b);
  ASSERT_TRUE(RunToMatchEnd(a, 35));
  sim.Run(2);
  // 0 : 0 at the first showing: nobody won.
  EXPECT_EQ(Coins(a), START_COINS + 3);
  EXPECT_EQ(Coins(b), START_COINS + 3);
  EXPECT_EQ(Exp(a), expA + 6);
  EXPECT_EQ(Panels(a).captureFlagTable->winnerTeam, TeamID::None);

  for (Device* d : {&a, &b})
    sim.On(*d, [&] {
      GC(*d)->OnClickPlayAgain();
      CaptureFlagModeManager::instance()->SyncCFScore(1, 2);
    });
  ASSERT_TRUE(RunToMatchEnd(a, 35));
  sim.Run(30);
  EXPECT_EQ(Coins(a), START_COINS + 3 + 3);
  EXPECT_EQ(Coins(b), START_COINS + 3 + 7);
  EXPECT_EQ(Exp(b), expB + 6 + 14);
  // Our side's score first.
  EXPECT_EQ(sim.On(a, [&] { return Panels(a).captureFlagTable->teamAScoreText->text; }), "1");
  EXPECT_EQ(sim.On(b, [&] { return Panels(b).captureFlagTable->teamAScoreText->text; }), "2");
  EXPECT_EQ(sim.On(b, [&] { return Panels(b).captureFlagTable->teamBScoreText->text; }), "1");
  // Paid out, the scores start again from nothing.
  EXPECT_EQ(sim.On(a, [] { return CaptureFlagModeManager::instance()->TeamBScore(); }), 0);
}

TEST_F(ResultTablesTest, TheBattleRoyaleTableNamesTheWinnerPaysNothingAndLeavesForTheMenu) {
  Device& a = Player("alpha", GameMode::BattleRoyalePvP);
  Device& b = Player("bravo", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Enter(a, true));
  ASSERT_TRUE(Enter(b, false));
  ASSERT_TRUE(AllSeeAll({&a, &b}));
  sim.On(a, [&] { GC(a)->battleRoyaleStarted = true; });  // dropped in
  Kill(a, b);
  ASSERT_TRUE(sim.RunUntil([&] { return Panels(b).battleRoyaleTable->isShown(); }, FPS));
  sim.Run(5);
  for (Device* d : {&a, &b}) {
    EXPECT_EQ(TextOf(*d, "WinnerName"), "alpha");
    EXPECT_EQ(Coins(*d), START_COINS);
  }
  sim.Run(static_cast<int>(2.2f * FPS));
  EXPECT_NE(Scene(a), GameController::MENU_SCENE);
  sim.Run(FPS);
  EXPECT_EQ(Scene(a), GameController::MENU_SCENE);
  EXPECT_EQ(Scene(b), GameController::MENU_SCENE);

  Device& c = Player("charlie", GameMode::BattleRoyalePvP);
  ASSERT_TRUE(Enter(c, true));
  sim.On(c, [&] { Panels(c).battleRoyaleTable->OnBattleRoyaleFinished(""); });
  EXPECT_EQ(TextOf(c, "WinnerName"), BattleRoyalePvPFinalTable::NOBODY);
}

}  // namespace
}  // namespace bf::test
