// The reward a result table pays at the end of a match (experience, coins and the win) is one
// write: a game killed at any moment of the payout keeps all of it or none of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "data/data_model.h"
#include "data/local_store.h"
#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "ui/final_table_base.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

constexpr int START_COINS = 1000;

struct PayingTable : FinalTableBase {
  using FinalTableBase::Pay;
};

// The reward of the match that follows `wins` won ones.
int RewardAfter(int wins) { return 1 + wins % 3; }

// Runs only in the child started below: wins match after match until killed.
TEST(PayoutWinner, DISABLED_WinUntilKilled) {
  const char* file = getenv("BF_PAYOUT_FILE");
  const char* fd = getenv("BF_PAYOUT_REPORT_FD");
  ASSERT_TRUE(file && fd);
  int report = std::atoi(fd);
  Device device;
  Device::Scope scope(device);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>(fs::path(file)));
  auto* table = GameObject::Create("FinalTable")->AddComponent<PayingTable>();
  for (int match = 0; match < 100000; ++match) {
    int reward = RewardAfter(StorageController::WinsCount());
    table->Pay(reward, reward, true);
    if (report >= 0) {  // tells the parent that the payouts have begun
      char started = 1;
      ASSERT_EQ(write(report, &started, 1), 1);
      close(report);
      report = -1;
    }
  }
}

pid_t StartWinner(const fs::path& file) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("BF_PAYOUT_REPORT_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("BF_PAYOUT_FILE", file.c_str(), 1);
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const char* args[] = {"test_payout", "--gtest_also_run_disabled_tests",
                          "--gtest_filter=PayoutWinner.DISABLED_WinUntilKilled", nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(args));
    _exit(127);
  }
  close(fds[1]);
  char started = 0;
  EXPECT_EQ(read(fds[0], &started, 1), 1);
  close(fds[0]);
  return pid;
}

TEST(PayoutDurability, AKilledPayoutKeepsAllOfTheRewardOrNone) {
  fs::path dir = fs::temp_directory_path() / ("bf-payout-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "prefs.db";
  {
    PreferenceStore store(file);
    store.SetInt(PrefKeys::Currency, START_COINS);
  }
  std::mt19937 rng(5);
  int lastWins = 0;
  for (int kill = 0; kill < 16; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    pid_t child = StartWinner(file);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the payouts stopped on their own, status " << status;

    PreferenceStore store(file);
    int wins = store.GetInt(PrefKeys::MultScore), paid = 0;
    for (int w = 0; w < wins; ++w) paid += RewardAfter(w);
    EXPECT_EQ(store.GetInt(PrefKeys::PlayerExp), paid) << wins << " matches won";
    EXPECT_EQ(store.GetInt(PrefKeys::Currency), START_COINS + paid) << wins << " matches won";
    EXPECT_GE(wins, lastWins);
    lastWins = wins;
  }
  EXPECT_GT(lastWins, 0) << "no payout was ever made";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bf
