// Three games and a server play a nine-player battle royale: the room fills, everyone drops in,
// and the safe zone closes over the room's period, so the battle ends in bounded time however
// the computer players play. Every game prints the same table and names the same last one
// standing.
#include "e2e/match_fixture.h"

namespace bf::test {
namespace {

class BattleRoyaleE2E : public MatchE2E {
 protected:
  // The server's rooms hold nine: the battle waits for the three games' nine characters.
  BattleRoyaleE2E() {
    mode_ = "BattleRoyalePvP";
    serverArgs_ = {"--max-players", "9"};
    matchSeconds_ = "45";  // the zone has closed by then
    gameSeconds_ = "200";
    finishSeconds_ = 170;
  }
};

TEST_F(BattleRoyaleE2E, EveryGameNamesTheSameLastOneStanding) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  std::vector<std::string> winners;
  std::vector<Table> tables;
  for (auto& game : games_) {
    tables.push_back(Finish(*game));
    winners.push_back(LastLineAfter(game->output(), "last standing:"));
  }
  ASSERT_EQ(tables[0].size(), 9u) << games_[0]->output();
  for (size_t i = 1; i < games_.size(); ++i) {
    EXPECT_EQ(tables[i], tables[0]) << games_[i]->output();
    EXPECT_EQ(winners[i], winners[0]) << games_[i]->output();
  }
  EXPECT_EQ(tables[0].count(winners[0]), 1u) << "last standing: " << winners[0] << "\n"
                                             << games_[0]->output();
  // Everyone but the winner fell, once: nobody comes back in a battle royale. (The last two
  // may fall a moment apart in the closed zone, the winner a moment after his rival.)
  for (const auto& [name, row] : tables[0]) {
    if (name == winners[0]) continue;
    EXPECT_EQ(row.deaths, 1) << name << "\n" << games_[0]->output();
  }
  for (auto& game : games_) EXPECT_NE(game->output().find("9 of 9 are here"), std::string::npos);
}

}  // namespace
}  // namespace bf::test
