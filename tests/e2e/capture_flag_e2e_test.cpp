// Three games and a server play capture the flag: every game prints the same final table with
// the same flags, and the flags were played for. Whether a carrier makes it home is up to the
// computer players; the rules of a capture are covered by the mode's own tests.
#include <regex>

#include "e2e/match_fixture.h"

namespace bf::test {
namespace {

class CaptureFlagE2E : public MatchE2E {
 protected:
  CaptureFlagE2E() {
    mode_ = "CaptureFlag";
    // Time for the computer players to reach a flag, even on a busy machine.
    matchSeconds_ = "60";
    finishSeconds_ = 90;
    gameArgs_ = {"--map", "Yard"};
  }
};

TEST_F(CaptureFlagE2E, EveryGamePrintsTheSameFlagsAfterTheFlagsWerePlayed) {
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
  bool flagTaken = false;
  for (auto& game : games_) flagTaken = flagTaken || game->output().find(" took the ") != std::string::npos;
  EXPECT_TRUE(flagTaken) << games_[0]->output();
  int flags = 0;
  for (const auto& [name, row] : tables[0]) flags += row.flags;
  EXPECT_EQ(flags, captures);
}

}  // namespace
}  // namespace bf::test
