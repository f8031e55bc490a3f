// The server goes away in the middle of a match, stopped (SIGTERM) or killed (SIGKILL): every
// game stays up and says the connection is lost; a game asked to play a number of matches
// (--matches) cannot finish them and exits 1 with a line saying why.
#include <gtest/gtest.h>

#include <csignal>

#include "e2e/process_runner.h"

namespace bf::test {
namespace {

constexpr double START_SECONDS = 60;  // sanitizer builds start slowly
constexpr double NOTICE_SECONDS = 8;  // the client's silence limit, with room for a slow build

std::unique_ptr<BackgroundProcess> Game(const std::string& address, const std::string& name,
                                        std::vector<std::string> extra) {
  std::vector<std::string> argv = {BinDir() + "/brawlfield",
                                   "--headless",
                                   "--server",
                                   address,
                                   "--profile",
                                   "e2e-loss-" + name,
                                   "--name",
                                   name,
                                   "--quick-join",
                                   "PvP",
                                   "--bots",
                                   "1",
                                   "--autoplay",
                                   "--seed",
                                   "3"};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return std::make_unique<BackgroundProcess>(argv);
}

void LoseTheServer(int signal) {
  std::string address;
  auto server = StartLoopbackServer(address, START_SECONDS);
  ASSERT_FALSE(address.empty()) << server->output();
  auto counted = Game(address, "counted", {"--matches", "1", "--match-seconds", "60", "--seconds", "200"});
  ASSERT_TRUE(counted->WaitForOutput("match start time set", START_SECONDS)) << counted->output();
  auto open = Game(address, "open", {"--seconds", "200"});
  ASSERT_TRUE(open->WaitForOutput("match start time read", START_SECONDS)) << open->output();
  ASSERT_TRUE(open->WaitForOutput("match time left", START_SECONDS)) << open->output();

  if (signal == SIGKILL)
    server->Kill();
  else
    server->Stop();

  for (auto* game : {counted.get(), open.get()})
    EXPECT_TRUE(game->WaitForOutput("connection lost", NOTICE_SECONDS)) << game->output();
  EXPECT_EQ(counted->Wait(NOTICE_SECONDS), 1) << counted->output();
  EXPECT_NE(counted->output().find("match 1 of 1 could not be finished"), std::string::npos)
      << counted->output();
  // The other game is back in the menu and keeps running until it is told to stop.
  EXPECT_FALSE(open->WaitForOutput("brawlfield stopping", 3.0)) << open->output();
  EXPECT_EQ(open->Stop(), 0) << open->output();
  for (auto* game : {counted.get(), open.get()}) {
    EXPECT_EQ(game->output().find("AddressSanitizer"), std::string::npos) << game->output();
    EXPECT_EQ(game->output().find("runtime error"), std::string::npos) << game->output();
  }
}

TEST(ServerLossE2E, AStoppedServerLeavesEveryGameUp) { LoseTheServer(SIGTERM); }
TEST(ServerLossE2E, AKilledServerLeavesEveryGameUp) { LoseTheServer(SIGKILL); }

}  // namespace
}  // namespace bf::test
