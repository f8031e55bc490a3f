/*
 * Keeps the coin balance in the preference store and passes balance changes through Announce,
 * which raises the event. BuyItem and GrantFreshInstall group their writes in one transaction and
 * announce only after it commits, so listeners never hear of a balance that was rolled back. The
 * instance pointer and event belong to the current device.
 */
#include "data/local_store.h"

#include <algorithm>
#include <limits>

#include "data/data_model.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"

namespace bf {

LocalStoreStatics& LocalStore::Statics() { return Device::Current().Get<LocalStoreStatics>(); }
LocalStore* LocalStore::instance() { return Statics().instance; }
Event<int>& LocalStore::CurrencyBalanceChanged() { return Statics().CurrencyBalanceChanged; }

int LocalStore::currencyBalance() { return PlayerPrefs::GetInt(PrefKeys::Currency, -1); }

namespace {

// Records the balance before raising the event, so a listener that reads the field already sees
// the new value.
void Announce(int balance) {
  LocalStoreStatics& s = LocalStore::Statics();
  s._currencyBalance = balance;
  s.CurrencyBalanceChanged.Invoke(balance);
}

}  // namespace

void LocalStore::SetCurrencyBalance(int value) {
  PlayerPrefs::SetInt(PrefKeys::Currency, value);
  Announce(value);
}

void LocalStore::GiveMoney(int val) {
  // Adds in 64 bits because the sum may not fit an int: 2147483647 + 10 is clamped back to
  // 2147483647 instead of overflowing.
  long long total = static_cast<long long>(currencyBalance()) + val;
  SetCurrencyBalance(static_cast<int>(
      std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

bool LocalStore::TakeMoney(int count) {
  int balance = currencyBalance();
  // A negative count would pass the balance test and add coins: 50 - (-20) is 70.
  if (count < 0 || balance < count) return false;
  SetCurrencyBalance(balance - count);
  return true;
}

bool LocalStore::BuyItem(ShopItem& item) {
  // What is owned already is never paid for again, and a locked item not at all.
  if (item.IsBought() || item.IsLocked()) return false;
  int balance = currencyBalance();
  if (item.price < 0 || balance < item.price) return false;
  int newBalance = balance - item.price;
  PreferenceStore& store = PlayerPrefs::Store();
  {
    PreferenceStore::Transaction purchase(store);
    // If the first write fails the second is skipped, and Commit is not reached.
    bool stored = store.SetInt(PrefKeys::Bought(item.id), 1) && store.SetInt(PrefKeys::Currency, newBalance);
    if (!stored || !purchase.Commit()) {
      Log::Error("purchase of " + item.id + " could not be stored; nothing was paid");
      return false;  // the transaction rolls both writes back
    }
  }
  store.Flush();
  Announce(newBalance);
  return true;
}

void LocalStore::GrantFreshInstall() {
  PreferenceStore& store = PlayerPrefs::Store();
  PreferenceStore::Transaction grant(store);
  if (!store.SetInt(PrefKeys::Currency, START_COINS)) return;
  // Runs while the transaction is open, so what it writes to this store stands or falls with the
  // coins.
  DataModel::AddExp(1);
  if (!grant.Commit()) return;
  Announce(START_COINS);
}

void LocalStore::Awake() { Statics().instance = this; }

void LocalStore::Start() {
  LocalStoreStatics& s = Statics();
  if (!s.initialized) {
    if (currencyBalance() == -1) GrantFreshInstall();
    s.initialized = true;
  }
  if (s.logCurrencyCount) s.logCurrencyCount(currencyBalance());
  StorageController* storage = StorageController::instance();
  // Credited after the report above, so a balance of 10 is logged as 10 and then becomes 10009.
  if (storage && storage->isDevelopmentBuild) GiveMoney(DEVELOPMENT_COINS);
}

void LocalStore::OnDestroy() {
  if (Statics().instance == this) Statics().instance = nullptr;
}

}  // namespace bf
