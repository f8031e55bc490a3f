// Three games and a server play one short match: every game prints the same final table, and
// its kill lines agree with it, each kill once.
#include "e2e/match_fixture.h"

namespace bf::test {
namespace {

TEST_F(MatchE2E, EveryGamePrintsTheSameTableAndEachKillOnce) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  std::vector<Table> tables;
  for (auto& game : games_) tables.push_back(Finish(*game));

  ASSERT_EQ(tables[0].size(), 9u) << games_[0]->output();
  for (const char* name : {"e2e1", "e2e2-bot-1", "e2e3-bot-2"}) EXPECT_EQ(tables[0].count(name), 1u) << name;
  for (size_t i = 1; i < tables.size(); ++i) EXPECT_EQ(tables[i], tables[0]) << games_[i]->output();
  // The room's first game saw every kill; the others, those after they came.
  std::vector<std::string> allKills = KillLines(games_[0]->output());
  ExpectLinesMatchTable(allKills, tables[0], true, "e2e1");
  for (size_t i = 1; i < games_.size(); ++i) {
    std::vector<std::string> kills = KillLines(games_[i]->output());
    ExpectLinesMatchTable(kills, tables[i], false, "game " + std::to_string(i + 1));
    EXPECT_TRUE(Includes(allKills, kills)) << games_[i]->output();
  }
  for (auto& game : games_) EXPECT_NE(game->output().find("matches of 30 s"), std::string::npos);
}

}  // namespace
}  // namespace bf::test
