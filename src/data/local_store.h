// The coin balance: its change event and the debit and credit operations of the shop, the
// free-coins screen and the result tables. Writes that move coins and ownership together land
// in one store transaction, so a process that dies mid-purchase never loses or duplicates
// coins. The preference keys of the whole game are listed in data/preference_keys.h.
#pragma once

#include <functional>

#include "data/preference_keys.h"
#include "data/shop_item.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bf {

class LocalStore;

struct LocalStoreStatics {
  LocalStore* instance = nullptr;
  bool initialized = false;  // the fresh-install grant ran on this device
  int _currencyBalance = 0;  // the last balance written
  Event<int> CurrencyBalanceChanged;
  // Analytics hook for the balance reported at every start; does nothing until set.
  std::function<void(int)> logCurrencyCount;
};

class LocalStore : public Component {
 public:
  static constexpr int START_COINS = 10;
  static constexpr int DEVELOPMENT_COINS = 9999;

  static LocalStore* instance();
  static LocalStoreStatics& Statics();
  static Event<int>& CurrencyBalanceChanged();

  // The stored balance; -1 until the first start of a fresh install.
  static int currencyBalance();
  // Stores the balance and raises CurrencyBalanceChanged.
  static void SetCurrencyBalance(int value);
  // Credits have no upper limit (the balance stops at the largest integer).
  static void GiveMoney(int val);
  // False and no change when the balance is below `count` (or `count` is negative).
  static bool TakeMoney(int count);
  // False and no change when the item is owned already, still locked, or the balance is below
  // the price; otherwise the item becomes owned and the price is paid, in one transaction.
  static bool BuyItem(ShopItem& item);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static void GrantFreshInstall();
};

}  // namespace bf
