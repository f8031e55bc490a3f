// The coin balance: fresh-install grant, debits that never go below zero, purchases, the
// change event, and purchases that survive the process being killed mid-write.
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

#include "data/preference_keys.h"
#include "data_fixture.h"
#include "platform/prefs/killed_child.h"

namespace bf {
namespace {

namespace fs = std::filesystem;
using test::DataTest;

class CoinsTest : public DataTest {
 protected:
  CoinsTest() {
    // Subscribed in the constructor, before a test adds the coin store, so the announcement of the
    // first grant is recorded too.
    LocalStore::CurrencyBalanceChanged().Subscribe([this](int balance) { announced.push_back(balance); });
  }
  static ShopItem Item(const std::string& id, int price) {
    ShopItem item;
    item.id = id;
    item.price = price;
    return item;
  }
  std::vector<int> announced;
};

TEST_F(CoinsTest, FreshInstallGetsTenCoinsOncePerDevice) {
  AddMenuSingletons();
  EXPECT_EQ(LocalStore::currencyBalance(), -1);  // before the coin store starts
  device_.RunFrames(2);
  EXPECT_EQ(LocalStore::currencyBalance(), 10);
  EXPECT_EQ(DataModel::PlayerExp(), 1);
  EXPECT_EQ(announced, std::vector<int>{10});

  // Spending everything and coming back to the menu does not grant the coins again.
  ASSERT_TRUE(LocalStore::TakeMoney(10));
  // A second store stands for a return to the menu. The stored balance is now 0, which differs
  // from the -1 read when nothing is stored, so neither coins nor experience are granted again.
  GameObject::Create("LocalStore2")->AddComponent<LocalStore>();
  device_.RunFrames(2);
  EXPECT_EQ(LocalStore::currencyBalance(), 0);
  EXPECT_EQ(DataModel::PlayerExp(), 1);
}

TEST_F(CoinsTest, ExistingBalanceIsLeftAloneAndReported) {
  // A stored 0 is an existing balance. The grant is skipped as a whole, so experience stays at 0
  // and not at the 1 of a fresh install.
  PlayerPrefs::SetInt(PrefKeys::Currency, 0);
  std::vector<int> reported;
  LocalStore::Statics().logCurrencyCount = [&](int balance) { reported.push_back(balance); };
  AddMenuSingletons();
  device_.RunFrames(2);
  EXPECT_EQ(LocalStore::currencyBalance(), 0);
  EXPECT_EQ(DataModel::PlayerExp(), 0);
  EXPECT_EQ(reported, std::vector<int>{0});
}

TEST_F(CoinsTest, DevelopmentBuildAddsCoinsAtEveryStart) {
  auto* storage = GameObject::Create("Storage")->AddComponent<StorageController>();
  // Set before the coin store is added and before the first frame runs, so the store already sees
  // it when it starts.
  storage->isDevelopmentBuild = true;
  GameObject::Create("LocalStore")->AddComponent<LocalStore>();
  device_.RunFrames(1);
  EXPECT_EQ(LocalStore::currencyBalance(), 10 + 9999);
  GameObject::Create("LocalStore2")->AddComponent<LocalStore>();
  device_.RunFrames(1);
  // The 10 coins come once and the 9999 at each start: 10009 after the first store, 20008 after
  // the second.
  EXPECT_EQ(LocalStore::currencyBalance(), 10 + 2 * 9999);
}

TEST_F(CoinsTest, DebitsCompareBeforeSubtracting) {
  struct Case {
    int balance, count;
    bool ok;
    int after;
  };
  // A debit passes only if the count isn't negative and the balance covers it. 10 of 10 leaves 0,
  // while 11 of 10 changes nothing. A missing balance of -1 refuses even a debit of 0, and -3 is
  // refused so that a debit can't add coins.
  for (Case c : {Case{10, 3, true, 7},
                 {10, 10, true, 0},
                 {10, 11, false, 10},
                 {0, 0, true, 0},
                 {0, 1, false, 0},
                 {-1, 0, false, -1},
                 {5, -3, false, 5}}) {
    PlayerPrefs::SetInt(PrefKeys::Currency, c.balance);
    announced.clear();
    EXPECT_EQ(LocalStore::TakeMoney(c.count), c.ok) << c.balance << " - " << c.count;
    EXPECT_EQ(LocalStore::currencyBalance(), c.after);
    // A successful debit announces the new balance once, even for 0 coins; a refused one announces
    // nothing.
    EXPECT_EQ(announced, c.ok ? std::vector<int>{c.after} : std::vector<int>{});
  }
}

TEST_F(CoinsTest, CreditsHaveNoLimitButNeverWrapAround) {
  PlayerPrefs::SetInt(PrefKeys::Currency, 10);
  LocalStore::GiveMoney(5);
  EXPECT_EQ(LocalStore::currencyBalance(), 15);
  // 15 plus the largest int would overflow, so the balance must stop at the maximum. The stored,
  // announced and cached values have to agree on it.
  LocalStore::GiveMoney(std::numeric_limits<int>::max());
  EXPECT_EQ(LocalStore::currencyBalance(), std::numeric_limits<int>::max());
  EXPECT_EQ(announced.back(), std::numeric_limits<int>::max());
  EXPECT_EQ(LocalStore::Statics()._currencyBalance, std::numeric_limits<int>::max());
}

TEST_F(CoinsTest, BuyingPaysAndMarksTheItemBought) {
  struct Case {
    int balance, price;
    bool ok;
    int after;
  };
  for (Case c : {Case{30, 12, true, 18}, {12, 12, true, 0}, {11, 12, false, 11}, {0, 0, true, 0}}) {
    PlayerPrefs::SetInt(PrefKeys::Currency, c.balance);
    // The id contains balance and price, such as hat_30_12, so each case has its own bought mark
    // and earlier purchases don't affect it.
    ShopItem hat = Item("hat_" + std::to_string(c.balance) + "_" + std::to_string(c.price), c.price);
    announced.clear();
    EXPECT_EQ(LocalStore::BuyItem(hat), c.ok) << c.balance << " for " << c.price;
    EXPECT_EQ(LocalStore::currencyBalance(), c.after);
    EXPECT_EQ(hat.IsBought(), c.ok);
    // The bought mark is stored under the id plus an underscore, and only when the purchase went
    // through. An item of price 0 is also bought this way and gets its mark.
    EXPECT_EQ(PlayerPrefs::HasKey(hat.id + "_"), c.ok);
    EXPECT_EQ(announced.size(), c.ok ? 1u : 0u);
  }
}

TEST_F(CoinsTest, FreeItemsAreOwnedWithoutAKey) {
  ShopItem gloves = Item("boxing_gloves", 0);
  EXPECT_FALSE(gloves.IsBought());
  // Ownership comes from the free flag or from the stored mark. The flag writes no key, so
  // clearing it later leaves the item unowned until the mark is set.
  gloves.isFreeGood = true;
  EXPECT_TRUE(gloves.IsBought());
  EXPECT_FALSE(PlayerPrefs::HasKey("boxing_gloves_"));
  gloves.isFreeGood = false;
  gloves.SetIsBought(true);
  EXPECT_EQ(PlayerPrefs::GetInt("boxing_gloves_"), 1);
  gloves.SetIsBought(false);
  EXPECT_FALSE(gloves.IsBought());
}

TEST_F(CoinsTest, ShoesShowAndHideAsAPair) {
  GameObject* left = GameObject::Create("ShoeL");
  GameObject* right = GameObject::Create("ShoeR");
  auto* shoes = left->AddComponent<BootsShopItem>();
  // With no right shoe linked, only the object that holds the component is hidden, and the call
  // must cope with the null link.
  shoes->Show(false);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_TRUE(right->activeSelf());  // not yet linked
  shoes->rightShoe = right;
  shoes->Show(false);
  EXPECT_FALSE(right->activeSelf());
  shoes->Show(true);
  EXPECT_TRUE(left->activeSelf() && right->activeSelf());
}

// --- A buyer killed at random moments ---

constexpr int START_BALANCE = 1000000;

// Runs only in the child started below: buys one item per round until killed.
TEST(CoinsBuyer, DISABLED_BuyUntilKilled) {
  const char* file = getenv("BF_COINS_FILE");
  const char* fd = getenv("BF_COINS_REPORT_FD");
  ASSERT_TRUE(file && fd);
  int report = std::atoi(fd);
  Device device;
  Device::Scope scope(device);
  // Puts a file-backed store in place of the current one, so the purchases outlive this process
  // and the parent can read them.
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>(fs::path(file)));
  // The rounds run upwards from 0, so the bought items form an unbroken run from item_0. If all
  // rounds were bought they would cost 199999 coins, so the starting balance can't run out.
  for (int round = 0; round < 100000; ++round) {
    ShopItem item;
    item.id = "item_" + std::to_string(round);
    item.price = 1 + round % 3;
    // A buyer started after a kill finds the earlier purchases in the file and goes on behind
    // them.
    if (item.IsBought()) continue;
    ASSERT_TRUE(LocalStore::BuyItem(item));
    // Sent once, after the first purchase of this run. Setting report to -1 keeps later rounds
    // from writing to the closed descriptor.
    if (report >= 0) {  // tells the parent that buying has begun
      char started = 1;
      ASSERT_EQ(write(report, &started, 1), 1);
      close(report);
      report = -1;
    }
  }
}

// Starts the buyer and returns once it has bought its first item.
pid_t StartBuyer(const fs::path& file) {
  // The test name and both variable names must match the buyer test above, or the child has
  // nothing to run or stops at its first check.
  return test::StartWriterChild("test_data", "CoinsBuyer.DISABLED_BuyUntilKilled", "BF_COINS_REPORT_FD",
                                {{"BF_COINS_FILE", file.string()}});
}

TEST(CoinsDurability, KilledPurchaseNeverLosesOrDuplicatesCoins) {
  fs::path dir = fs::temp_directory_path() / ("bf-coins-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "prefs.db";
  {
    // The inner block closes this store before the first buyer opens the same file.
    PreferenceStore store(file);
    store.SetInt(PrefKeys::Currency, START_BALANCE);
  }
  // The fixed seed gives the same delays on each run, though the purchase that a kill hits still
  // varies.
  std::mt19937 rng(11);
  int lastBought = 0;
  for (int kill = 0; kill < 12; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int status = 0;
    // Waits up to 19999 microseconds before the kill. A false result means that the child ended by
    // itself, so nothing was interrupted.
    ASSERT_TRUE(test::KillAfter(StartBuyer(file), std::chrono::microseconds(rng() % 20000), status))
        << "buyer stopped on its own, status " << status;

    PreferenceStore store(file);
    int paid = 0, bought = 0;
    for (int round = 0; round < 100000; ++round) {
      // Stops at the first item without a mark. The price formula must stay the same as the
      // buyer's: with items 0 to 3 bought, 1+2+3+1 = 7 coins are paid and 999993 must remain.
      if (store.GetInt("item_" + std::to_string(round) + "_") != 1) break;
      paid += 1 + round % 3;
      ++bought;
    }
    // Fails if a kill separates payment from mark: coins taken without a mark leave too little,
    // and a mark without payment leaves too much.
    EXPECT_EQ(store.GetInt(PrefKeys::Currency), START_BALANCE - paid) << bought << " items bought";
    // Purchases found after an earlier kill must still be there after this one.
    EXPECT_GE(bought, lastBought);
    lastBought = bought;
  }
  EXPECT_GT(lastBought, 0) << "the buyer never got to buy anything";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace bf
