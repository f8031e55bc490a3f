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
#include "platform/prefs/killed_child.h"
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
  return test::StartWriterChild("test_payout", "PayoutWinner.DISABLED_WinUntilKilled", "BF_PAYOUT_REPORT_FD",
                                {{"BF_PAYOUT_FILE", file.string()}});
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
    int status = 0;
    ASSERT_TRUE(test::KillAfter(StartWinner(file), std::chrono::microseconds(rng() % 20000), status))
        << "the payouts stopped on their own, status " << status;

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
