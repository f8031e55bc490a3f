// Zombie survival between real processes: three games in one survival room on Selo, the room's
// creator (the master client, who spawns the zombies) killed with SIGKILL mid-wave. Its zombies
// leave with it; one of the others takes the spawning over and has its first zombie out a
// second later, and both survivors end the match with the same result.
#include <cstdio>
#include <regex>

#include "e2e/match_fixture.h"

namespace bf::test {
namespace {

class ZombieHandoverE2E : public MatchE2E {
 protected:
  void SetUp() override {
    mode_ = "ZombieSurvival";
    bots_ = "0";
    gameArgs_ = {"--map", "Selo", "--no-fill"};
    matchSeconds_ = "90";  // the whole wave table in a minute and a half
    gameSeconds_ = "220";
    finishSeconds_ = 160;
    MatchE2E::SetUp();
  }
};

// The seconds in "first zombie S s after taking over the spawning", or -1.
double FirstZombieDelay(const std::string& output) {
  static const std::regex line(R"(first zombie ([0-9.]+) s after taking over the spawning)");
  std::smatch m;
  return std::regex_search(output, m, line) ? std::stod(m[1]) : -1.0;
}

TEST_F(ZombieHandoverE2E, TheNextMasterSpawnsWithinASecondAndTheSurvivorsAgree) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  ASSERT_TRUE(games_[0]->WaitForOutput("zombie spawned", START_SECONDS)) << games_[0]->output();
  for (size_t i = 1; i < games_.size(); ++i)
    ASSERT_TRUE(games_[i]->WaitForOutput("zombie waves started at", START_SECONDS)) << games_[i]->output();
  EXPECT_EQ(games_[1]->output().find("survival over"), std::string::npos) << "killed mid-match";
  games_[0]->Kill();

  // One of the two takes over (the lower actor number), the other goes on following.
  BackgroundProcess* master = nullptr;
  for (int waited = 0; !master && waited < 60 * 10; ++waited) {
    for (size_t i = 1; i < games_.size(); ++i)
      if (games_[i]->output().find("this device spawns the zombies now") != std::string::npos)
        master = games_[i].get();
    if (!master) games_[1]->WaitForOutput("this device spawns the zombies now", 0.1);
  }
  ASSERT_NE(master, nullptr) << games_[1]->output() << games_[2]->output();
  ASSERT_TRUE(master->WaitForOutput("first zombie", 30)) << master->output();
  double delay = FirstZombieDelay(master->output());
  EXPECT_GT(delay, 0.0) << master->output();
  EXPECT_LE(delay, 1.05) << "the new master's first zombie";
  std::printf("the new master's first zombie came %.3f s after it took over\n", delay);

  EXPECT_EQ(games_[1]->Wait(finishSeconds_), 0) << games_[1]->output();
  EXPECT_EQ(games_[2]->Wait(finishSeconds_), 0) << games_[2]->output();
  const std::string out2 = games_[1]->output(), out3 = games_[2]->output();
  for (const std::string* out : {&out2, &out3})
    EXPECT_NE(out->find("e2e1 left the match"), std::string::npos);
  int takeovers = 0;
  for (const std::string* out : {&out2, &out3})
    takeovers += out->find("this device spawns the zombies now") != std::string::npos ? 1 : 0;
  EXPECT_EQ(takeovers, 1);
  // "waves survived W, zombies killed K, score S, best B": the best is each profile's own.
  auto result = [](const std::string& out) {
    std::string line = LastLineAfter(out, "survival:");
    return line.substr(0, line.find(", best"));
  };
  EXPECT_FALSE(result(out2).empty()) << out2;
  EXPECT_EQ(result(out2), result(out3)) << out2 << out3;
}

}  // namespace
}  // namespace bf::test
