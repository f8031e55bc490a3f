// Three games and a server play capture the flag and the battle royale: every game prints the
// same final table, and a capture or the last one standing decided it.
#include <regex>

#include "e2e/match_fixture.h"

namespace bf::test {
namespace {

class CaptureFlagE2E : public MatchE2E {
 protected:
  CaptureFlagE2E() {
    mode_ = "CaptureFlag";
    matchSeconds_ = "60";  // time to carry a flag across the yard
    gameArgs_ = {"--map", "Yard"};
  }
};

TEST_F(CaptureFlagE2E, EveryGamePrintsTheSameFlagsAndACaptureDecidedIt) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  std::vector<Table> tables;
  std::vector<std::string> scores;
  for (auto& game : games_) {
    tables.push_back(Finish(*game));
    scores.push_back(LastLineAfter(game->output(), "flags captured:"));
  }
  ASSERT_EQ(tables[0].size(), 9u) << games_[0]->output();
  for (size_t i = 1; i < tables.size(); ++i) {
    EXPECT_EQ(tables[i], tables[0]) << games_[i]->output();
    EXPECT_EQ(scores[i], scores[0]);
  }
  std::smatch m;
  ASSERT_TRUE(std::regex_match(scores[0], m, std::regex(R"(TeamA (\d+) : (\d+) TeamB)"))) << scores[0];
  int captures = std::stoi(m[1]) + std::stoi(m[2]);
  EXPECT_GT(captures, 0) << games_[0]->output();
  int flags = 0;
  for (const auto& [name, row] : tables[0]) flags += row.flags;
  EXPECT_EQ(flags, captures);
}

class BattleRoyaleE2E : public MatchE2E {
 protected:
  // The server's rooms hold nine: the battle waits for the three games' nine characters.
  BattleRoyaleE2E() {
    mode_ = "BattleRoyalePvP";
    serverArgs_ = {"--max-players", "9"};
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
  EXPECT_NE(winners[0], "");
  EXPECT_NE(winners[0], "nobody");
  EXPECT_EQ(tables[0].count(winners[0]), 1u) << winners[0];
  for (size_t i = 1; i < games_.size(); ++i) EXPECT_EQ(winners[i], winners[0]) << games_[i]->output();
  for (auto& game : games_) EXPECT_NE(game->output().find("9 of 9 are here"), std::string::npos);
}

}  // namespace
}  // namespace bf::test
