// The shop: lists the items of the chosen tab, shows the pressed one on the menu stage (the
// preview character wearing or holding it, or the vehicle, pet, horse or bodyguard turning on
// its stand), buys it for coins through the coin store and applies it: the skin, clothing and
// per-skin weapon applied are what the next match spawns with; vehicles, pets, horses and
// bodyguards are only owned, which is what makes them available where they are used.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"

namespace bf {

class Button;
class GunPropsWidget;
class PlayerShopPreview;
class ShopItem;
class ShopItemButton;
class Text;
class Transform;

// How a press of the buy button ended.
enum class PurchaseResult { Bought, NotEnoughCoins, AlreadyOwned, Locked, NothingSelected, StoreFailed };

class ShopController : public Component {
 public:
  static constexpr float CAMERA_MOVE_SECONDS = 0.4f;
  // The tabs in the order the shop shows them.
  static const std::vector<ProductMode>& Tabs();

  static ShopController* instance();

  ProductMode productMode = ProductMode::WeaponsCat1;
  // Scene points are held by their objects (a Ref turns null when the menu scene goes).
  Ref<GameObject> scrollViewContent;
  // Builds one item button under the list.
  std::function<ShopItemButton*(Transform*)> ShopItemButtonTemplate;
  std::vector<Ref<ShopItemButton>> shopItemButtons;
  std::vector<Ref<ShopItem>> tempList;
  Ref<PlayerShopPreview> playerShopPreview;
  Ref<Button> BuyButton, ApplyButton;
  Ref<Text> ApplyBtnLabel, PriceLabel, BalanceLabel;
  // Why the last press of the buy button did nothing (owned, locked); empty otherwise.
  Ref<Text> MessageLabel;
  Ref<ShopItem> lastSelectedShopItem;
  Ref<GameObject> NotEnoughMoneyPanel;
  Ref<GameObject> menuPlayerPivot, shopCarPivot, shopPetPivot, shopBogyguardPivot;
  Ref<GameObject> shopCarHolder, guardHolder;
  Ref<GameObject> mainCamPosForGeneralMode, mainCamPosForVehicleMode, mainCamPosForGuardMode;
  Ref<GameObject> carsCamera;
  Ref<GunPropsWidget> gunPropsWidget;
  PurchaseResult lastPurchase = PurchaseResult::NothingSelected;

  void OnBtnChangeMode(ProductMode mode);
  void OnShopItemButtonClick(ShopItem* item);
  void OmBuyBtnClick();
  void OmApplyBtnClick();
  void OnShow();
  void OnLeaveShop();
  // Builds the preview character once the catalog has loaded (the main menu shows it too).
  void CreateMenuPlayer();
  void OnCurrencyBalanceChanged(int newVal);

  // The items of a tab, in display order.
  std::vector<ShopItem*> ItemsFor(ProductMode mode) const;
  // Whether `item` is what the tab's stored choice names (the skin, a piece, the skin's weapon).
  bool IsApplied(const ShopItem& item) const;
  ShopItemButton* ButtonFor(const std::string& id) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void UpdateScrollViewContent();
  void RefreshButtonStates();
  void ShowButtonsFor(const ShopItem& item);
  void PreviewItem(const ShopItem& item);
  void ApplyBought();
  void ReplaceMenuPlayer(const std::string& skinId);
  void ShowGunStats(const std::string& gunId);
  void UpdateMainCamPosForThisProductType();
  void ShowStandPreview(Ref<GameObject>& holder, Transform* pivot, const std::string& id, float scale);
  void DestroyShopCar();
  void DestroyShopGuard();
  void ShowPreviewCharacter(bool show);
  void Say(const std::string& key);
  Sequence SettleOnStand(Ref<GameObject> holder);
};

}  // namespace bf
