/*
 * Runs the built brawlfield program with different command lines and judges it from outside, by
 * its exit code and the text it prints. Each test makes its own RunProcess call and shares no
 * variables with the others. The program's messages are therefore part of what is tested, and
 * rewording one means changing the text searched for here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/process_runner.h"

namespace bf::test {
namespace {

TEST(GameExecutable, HelpListsTheOptions) {
  auto r = RunProcess({BinDir() + "/brawlfield", "--help"}, 20);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* opt :
       {"--headless", "--seconds", "--frames", "--fixed-dt", "--profile", "--language", "--seed"})
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST(GameExecutable, HeadlessRunStopsCleanlyAfterItsTime) {
  auto r = RunProcess({BinDir() + "/brawlfield", "--headless", "--seconds", "2"}, 60);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // 120 frames are the 2 seconds at 60 frames a second, so this also pins the headless frame rate.
  EXPECT_NE(r.output.find("stopping after 120 frames"), std::string::npos) << r.output;
}

TEST(GameExecutable, BadOptionsAreRefusedWithAMessage) {
  auto r = RunProcess({BinDir() + "/brawlfield", "--frames", "-3"}, 20);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
}

TEST(GameExecutable, MatchOptionsOutOfRangeAreRefused) {
  // The values sit at or past the edges: 9 is one below the 10 seconds that the unpaced test plays
  // with, and the long name has 25 characters.
  const std::vector<std::vector<std::string>> bad = {
      {"--match-seconds", "9"}, {"--match-seconds", "221"},
      {"--match-seconds", "x"}, {"--matches", "0"},
      {"--name", ""},           {"--name", "a name longer than twenty"}};
  for (const auto& args : bad) {
    // With a single frame asked for, a run that wrongly accepts the bad option still has an early
    // end.
    std::vector<std::string> argv = {BinDir() + "/brawlfield", "--headless", "--frames", "1"};
    argv.insert(argv.end(), args.begin(), args.end());
    auto r = RunProcess(argv, 20);
    // Stricter than nonzero: a negative exit code does not count as a refusal.
    EXPECT_GT(r.exitCode, 0) << args[0] << " " << args[1] << ": " << r.output;
    EXPECT_NE(r.output.find(args[0]), std::string::npos) << r.output;
  }
}

TEST(GameExecutable, StoppedBeforeItsMatchesWerePlayedIsAFailure) {
  // Three frames are a twentieth of a second at 60 a second, far too few for a match.
  auto r = RunProcess({BinDir() + "/brawlfield", "--headless", "--frames", "3", "--matches", "1"}, 60);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("stopped before 1 matches were played"), std::string::npos) << r.output;
}

// Faster than real time, the embedded server's clock follows the game's, so a whole match is
// played within a number of frames that real time would not have allowed on a fast machine.
TEST(GameExecutable, UnpacedGamePlaysAWholeMatchOnItsOwnClock) {
  // At 60 frames a second the 10-second match takes 600 of the 1500 frames, which leaves 900 for
  // everything around it. Running out of frames first would give exit code 1, as in the test
  // above.
  auto r = RunProcess({BinDir() + "/brawlfield", "--headless", "--unpaced", "--profile", "unpaced", "--bots",
                       "2", "--mode", "PvP", "--match-seconds", "10", "--matches", "1", "--frames", "1500"},
                      100);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("kills  assists  deaths  score"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace bf::test
