// The shop driven as a player drives it, with taps on its widgets: the exact price is paid
// once, owned and locked items are refused without a charge, too few coins open the panel, and
// what was bought and applied is what the preferences hold for the next match.
#include <gtest/gtest.h>

#include "character/player_clothing_manager.h"
#include "data/data_model.h"
#include "data/local_store.h"
#include "data/shop_item.h"
#include "economy/player_shop_preview.h"
#include "economy/shop_controller.h"
#include "economy/shop_item_button.h"
#include "menu_test_fixture.h"
#include "platform/prefs/player_prefs.h"

namespace bf::test {
namespace {

// Each test gets its own fixture, so its own device with the shop already open. Tests act through
// taps followed by a tick, and read results through the shop object, the stores and the widgets.
// The helpers that read or write stored values open a device scope for just that call, so a test
// body needs one only for its own direct reads.
class ShopFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    player.Tick();
    player.Tap("ShopButton");
    player.Tick();
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise dereference
    // a shop that was not found.
    ASSERT_TRUE(player.Shown("ShopScreen"));
  }
  // The stores' static calls take no device argument, so they need this device made current first.
  // Keep the result in a named local: an unnamed temporary would end the scope at that same
  // statement.
  Device::Scope Scope() { return Device::Scope(player.device); }
  ShopController& Shop() { return *player.Find<ShopController>("ShopScreen"); }
  void Tab(const char* key) {
    player.Tap(std::string("Tab_") + key);
    player.Tick();
  }
  // The first item of the current tab that `pick` accepts.
  template <class F>
  ShopItem* First(F pick) {
    // The scope is open while `pick` runs, so predicates may call `IsBought()`. Empty entries are
    // skipped and null means no match, which callers assert on before using the item.
    auto scope = Scope();
    for (const Ref<ShopItem>& item : Shop().tempList)
      if (item && pick(*item)) return item.get();
    return nullptr;
  }
  void Select(ShopItem& item) {
    player.Tap("Item_" + item.id);
    player.Tick();
  }
  int Balance() {
    auto scope = Scope();
    return LocalStore::currencyBalance();
  }
  void SetBalance(int coins) {
    auto scope = Scope();
    LocalStore::SetCurrencyBalance(coins);
  }
  int Level() {
    auto scope = Scope();
    return DataModel::CurrentPlayerLevel();
  }
  MenuDevice player{"shopper"};
};

TEST_F(ShopFlow, BuyingAHatPaysItsPriceOnceWearsAndStoresIt) {
  Tab("tab_hats");
  int level = Level();
  // The level bound keeps out locked hats, and the positive price makes a charge visible in the
  // balance.
  ShopItem* hat = First([&](ShopItem& i) { return !i.isFreeGood && i.price > 0 && i.openingLevel <= level; });
  ASSERT_NE(hat, nullptr);
  // Exactly the price is the boundary case: with a price of 30, a balance of 30 must be enough and
  // must end at 0.
  SetBalance(hat->price);
  Select(*hat);
  {
    auto scope = Scope();
    ASSERT_EQ(Shop().lastSelectedShopItem.get(), hat);
    PlayerClothingManager* clothes = Shop().playerShopPreview->playerClothingManager.get();
    ASSERT_NE(clothes->hatsContainer, nullptr);
    ASSERT_GT(clothes->AllHats().size(), 2u) << clothes->hatsContainer->childCount();
    ASSERT_NE(clothes->lastHat, nullptr);
    EXPECT_EQ(clothes->lastHat->id, hat->id) << "the preview wears the hat before it is bought";
  }
  EXPECT_TRUE(player.Shown("BuyButton"));
  EXPECT_FALSE(player.Shown("ApplyButton"));
  // Read before the tap, since the purchase itself adds the hat's experience. The lambda ends the
  // scope as soon as the value is read.
  int expBefore = [&] {
    auto scope = Scope();
    return DataModel::PlayerExp();
  }();

  player.Tap("BuyButton");
  player.Tick();
  EXPECT_EQ(Balance(), 0);
  {
    auto scope = Scope();
    EXPECT_TRUE(hat->IsBought());
    EXPECT_EQ(StorageController::SelectedHat(), hat->id);
    EXPECT_EQ(DataModel::PlayerExp(), expBefore + hat->experience);
    EXPECT_EQ(Shop().lastPurchase, PurchaseResult::Bought);
    EXPECT_EQ(Shop().ButtonFor(hat->id)->state(), ShopItemButton::State::Applied);
  }
  EXPECT_FALSE(player.Shown("BuyButton"));
  EXPECT_EQ(player.LabelOf("ApplyButton"), "Applied");

  // A second purchase of what is owned charges nothing, through the shop or the store.
  SetBalance(500);
  {
    auto scope = Scope();
    // The buy button is hidden by now, so the handler is called directly; the store is then asked
    // too, to show that it refuses without the shop's help.
    Shop().OmBuyBtnClick();
    EXPECT_EQ(Shop().lastPurchase, PurchaseResult::AlreadyOwned);
    EXPECT_FALSE(LocalStore::BuyItem(*hat));
  }
  EXPECT_EQ(Balance(), 500);
  EXPECT_EQ(player.TextOf("MessageLabel"), "You own it already");
}

TEST_F(ShopFlow, OneCoinShortOpensTheNotEnoughCoinsPanelAndChangesNothing) {
  Tab("tab_weapons");
  int level = Level();
  ShopItem* gun = First([&](ShopItem& i) { return !i.IsBought() && i.price > 0 && i.openingLevel <= level; });
  ASSERT_NE(gun, nullptr);
  // The other boundary: for a price of 30 the balance is 29. The filter's positive price keeps
  // this from going below zero.
  SetBalance(gun->price - 1);
  Select(*gun);
  // The selected gun is stored per player item, so it is looked up by the id of the one in the
  // preview. The copy is compared after the refused purchase.
  std::string storedGun = [&] {
    auto scope = Scope();
    return StorageController::GetPlayerSelectedGun(Shop().playerShopPreview->shopItem()->id);
  }();
  player.Tap("BuyButton");
  player.Tick();
  EXPECT_TRUE(player.Shown("NotEnoughMoneyPanel"));
  EXPECT_EQ(Balance(), gun->price - 1);
  {
    auto scope = Scope();
    EXPECT_FALSE(gun->IsBought());
    EXPECT_EQ(Shop().lastPurchase, PurchaseResult::NotEnoughCoins);
    EXPECT_EQ(StorageController::GetPlayerSelectedGun(Shop().playerShopPreview->shopItem()->id), storedGun);
  }
  player.Tap("OkButton");
  player.Tick();
  EXPECT_FALSE(player.Shown("NotEnoughMoneyPanel"));
}

TEST_F(ShopFlow, LockedItemsShowNoBuyButtonAndAreNeverCharged) {
  Tab("tab_bodyguards");
  int level = Level();
  // Only the level can lock this item, so the price is not filtered.
  ShopItem* guard = First([&](ShopItem& i) { return !i.IsBought() && i.openingLevel > level; });
  ASSERT_NE(guard, nullptr) << "the catalog has a bodyguard above level " << level;
  // With 100 coins more than the price, a refusal cannot come from a lack of money.
  SetBalance(guard->price + 100);
  Select(*guard);
  EXPECT_FALSE(player.Shown("BuyButton"));
  EXPECT_FALSE(player.Shown("ApplyButton"));
  EXPECT_TRUE(player.Shown("Lock")) << "the badge shows the opening level";
  {
    auto scope = Scope();
    EXPECT_TRUE(Shop().guardHolder) << "the bodyguard stands on the stage";
    Shop().OmBuyBtnClick();
    EXPECT_EQ(Shop().lastPurchase, PurchaseResult::Locked);
    EXPECT_FALSE(LocalStore::BuyItem(*guard));
    EXPECT_FALSE(guard->IsBought());
  }
  EXPECT_EQ(Balance(), guard->price + 100);
}

TEST_F(ShopFlow, OwnedOnlyTabsShowTheFirstItemOnItsStandAndStoreNothingOnApply) {
  {
    auto scope = Scope();
    // Done before the tab opens and before `Level()` is read, so both see the raised level.
    DataModel::AddExp(100);  // a few levels up: more cars open
  }
  Tab("tab_vehicles");
  {
    auto scope = Scope();
    ShopController& shop = Shop();
    ASSERT_FALSE(shop.tempList.empty());
    // Nothing has been tapped on this tab yet: opening it selects the front item by itself.
    EXPECT_EQ(shop.lastSelectedShopItem.get(), shop.tempList.front().get());
    EXPECT_TRUE(shop.shopCarHolder);
    EXPECT_FALSE(shop.playerShopPreview->gameObject()->activeSelf());
  }
  int level = Level();
  ShopItem* car = First([&](ShopItem& i) { return !i.IsBought() && i.price > 0 && i.openingLevel <= level; });
  ASSERT_NE(car, nullptr);
  SetBalance(car->price);
  Select(*car);
  std::string skin, hat;
  {
    auto scope = Scope();
    // Both are saved before the purchase; the skin is compared right after it, the hat only once
    // the skins tab is open.
    skin = StorageController::SelectedPlayer();
    hat = StorageController::SelectedHat();
  }
  player.Tap("BuyButton");
  player.Tick();
  {
    auto scope = Scope();
    EXPECT_TRUE(car->IsBought());
    EXPECT_EQ(StorageController::SelectedPlayer(), skin);  // nothing but ownership was stored
  }
  // Ownership alone yields this label here, as the stored skin has not changed.
  EXPECT_EQ(player.LabelOf("ApplyButton"), "Applied");
  Tab("tab_skins");
  auto scope = Scope();
  // Switching back to a clothing tab must undo both stage changes: the car's stand goes and the
  // player preview returns.
  EXPECT_FALSE(Shop().shopCarHolder);
  EXPECT_TRUE(Shop().playerShopPreview->gameObject()->activeSelf());
  EXPECT_EQ(StorageController::SelectedHat(), hat);
}

TEST_F(ShopFlow, FreeItemsAreOwnedWithoutAnEntryAndLeavingTheShopRestoresTheStoredOutfit) {
  Tab("tab_hats");
  ShopItem* free = First([](ShopItem& i) { return i.isFreeGood; });
  ShopItem* other = First([](ShopItem& i) { return !i.isFreeGood; });
  ASSERT_TRUE(free && other);
  {
    auto scope = Scope();
    // An item's ownership entry is its id plus an underscore. A free item has none, yet it can be
    // worn, so a missing key must not be read as not owned.
    EXPECT_FALSE(PlayerPrefs::HasKey(free->id + "_"));
  }
  Select(*free);
  EXPECT_TRUE(player.Shown("ApplyButton"));
  EXPECT_EQ(player.LabelOf("ApplyButton"), "Applied") << "the first hat is worn until another is chosen";
  Select(*other);  // tried on, not bought
  player.Tap("BackButton");
  player.Tick();
  auto scope = Scope();
  PlayerClothingManager* clothes = Shop().playerShopPreview->playerClothingManager.get();
  // The preview wore `other` until the shop was left, so finding the free hat here shows that the
  // stored choice was put back on.
  EXPECT_EQ(clothes->lastHat->id, free->id);
}

}  // namespace
}  // namespace bf::test
