/*
 * Runs the shop screen: lists the goods of the current tab, tries the pressed one on the stage,
 * and sells or applies it. OnBtnChangeMode sets productMode and rebuilds the list, a press goes
 * through OnShopItemButtonClick, and the buy and apply buttons act on the item that press left in
 * lastSelectedShopItem. Since productMode decides how an item is treated, it must be set before
 * listing, previewing or applying. ApplyBought is what stores the player's choice. The character
 * and the stand previews share the stage, so the two holders decide whether the character is
 * visible.
 */
#include "economy/shop_controller.h"

#include "character/player_clothing_manager.h"
#include "content/item_models.h"
#include "data/data_model.h"
#include "data/local_store.h"
#include "data/shop_item.h"
#include "data/storage_controller.h"
#include "economy/player_shop_preview.h"
#include "economy/shop_item_button.h"
#include "economy/shop_stand_turner.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/tween.h"
#include "services/analitics_manager.h"
#include "services/localization_manager.h"
#include "services/statistics_manager.h"
#include "weapons/gun_props_widget.h"

namespace bf {

namespace {

Transform* At(const Ref<GameObject>& point) { return point ? point->transform() : nullptr; }

struct ShopStatics {
  ShopController* instance = nullptr;
};

ShopStatics& Statics() { return Device::Current().Get<ShopStatics>(); }

bool IsWeaponTab(ProductMode m) { return m == ProductMode::WeaponsCat1 || m == ProductMode::WeaponsCat2; }
// Bodyguards also replace the character on the stage but are left out here, because they live in
// guardHolder and have their own pivot and camera point.
bool IsStandTab(ProductMode m) {
  return m == ProductMode::Vehicles || m == ProductMode::Pets || m == ProductMode::OtherVehicles ||
         m == ProductMode::Horses;
}

template <class List>
void AddSold(std::vector<ShopItem*>& out, const List& list) {
  for (const auto& t : list)
    if (t && t->shop()) out.push_back(t->shop());
}

void AddCategory(std::vector<ShopItem*>& out, DataModel& catalog, InventoryCategoryType type) {
  if (InventoryCategory* c = catalog.GetInvCategory(type)) AddSold(out, c->items);
}

void SetActive(const Ref<Button>& b, bool active) {
  if (Button* button = b.get()) button->gameObject()->SetActive(active);
}

// With nothing stored the first skin of the catalog counts as chosen, but it is not written to
// storage; without a catalog the result is then empty.
std::string SelectedSkin() {
  std::string skin = StorageController::SelectedPlayer();
  DataModel* catalog = DataModel::instance();
  if (skin.empty() && catalog && !catalog->Players.empty()) skin = catalog->Players.front()->shopId();
  return skin;
}

// The stored choice of a clothing tab; an empty one means the slot's first (free) piece.
bool StoredOrFirst(const std::string& stored, const ShopItem& item, const std::vector<ShopItem*>& list) {
  // With no stored id the first entry counts as applied: in a list of hats A, B and C, only A
  // returns true. That test compares addresses, so the item must be the catalog's own descriptor
  // and not a copy.
  if (!stored.empty()) return stored == item.id;
  return !list.empty() && list.front() == &item;
}

}  // namespace

const std::vector<ProductMode>& ShopController::Tabs() {
  static const std::vector<ProductMode> tabs = {
      ProductMode::WeaponsCat1,   ProductMode::WeaponsCat2, ProductMode::Players, ProductMode::Hats,
      ProductMode::Eyes,          ProductMode::Smiles,      ProductMode::Shoes,   ProductMode::Vehicles,
      ProductMode::OtherVehicles, ProductMode::Horses,      ProductMode::Pets,    ProductMode::Bodyguards};
  return tabs;
}

ShopController* ShopController::instance() { return Statics().instance; }

void ShopController::Awake() { Statics().instance = this; }

void ShopController::Start() {
  LocalStore::CurrencyBalanceChanged().Subscribe(this,
                                                 [this](int balance) { OnCurrencyBalanceChanged(balance); });
}

void ShopController::OnDestroy() {
  // Awake lets a newer shop take over the entry, so an older one destroyed later must not clear
  // it.
  if (Statics().instance == this) Statics().instance = nullptr;
}

// Entries keep the catalog's order, which matters: StoredOrFirst treats the first as the default
// piece, and OnBtnChangeMode opens a stand tab with it. The pointers belong to the catalog, and
// entries without a shop descriptor are left out.
std::vector<ShopItem*> ShopController::ItemsFor(ProductMode mode) const {
  std::vector<ShopItem*> out;
  DataModel* catalog = DataModel::instance();
  if (!catalog) return out;
  switch (mode) {
    case ProductMode::WeaponsCat1:
    case ProductMode::WeaponsCat2: {
      auto category = mode == ProductMode::WeaponsCat1 ? WeaponMenuCategory::Cat1 : WeaponMenuCategory::Cat2;
      for (const auto& w : catalog->Weapons)
        if (w && w->shop() && w->weaponMenuCategory == category) out.push_back(w->shop());
      break;
    }
    case ProductMode::Players:
      AddSold(out, catalog->Players);
      break;
    case ProductMode::Hats:
      AddSold(out, catalog->Hats);
      break;
    case ProductMode::Shoes:
      AddSold(out, catalog->Shoes);
      break;
    case ProductMode::Eyes:
      AddSold(out, catalog->Eyes);
      break;
    case ProductMode::Smiles:
      AddSold(out, catalog->Smiles);
      break;
    case ProductMode::Vehicles:
      AddSold(out, catalog->Vehicles);
      break;
    case ProductMode::Pets:
      AddCategory(out, *catalog, InventoryCategoryType::Pets);
      break;
    case ProductMode::OtherVehicles:
      AddCategory(out, *catalog, InventoryCategoryType::OtherVehicles);
      break;
    case ProductMode::Horses:
      AddCategory(out, *catalog, InventoryCategoryType::Horses);
      break;
    case ProductMode::Bodyguards:
      AddSold(out, catalog->Bodyguards);
      break;
  }
  return out;
}

bool ShopController::IsApplied(const ShopItem& item) const {
  switch (productMode) {
    case ProductMode::WeaponsCat1:
    case ProductMode::WeaponsCat2: {
      PlayerShopPreview* preview = playerShopPreview.get();
      // The weapon choice is kept per skin, so the skin on the stage counts, even one that is only
      // being tried on. SelectedGunId may store the first owned weapon, which means that this
      // query can write to storage.
      std::string gun =
          preview ? preview->SelectedGunId() : StorageController::GetPlayerSelectedGun(SelectedSkin());
      return gun == item.id;
    }
    case ProductMode::Players:
      return SelectedSkin() == item.id;
    case ProductMode::Hats:
      return StoredOrFirst(StorageController::SelectedHat(), item, ItemsFor(productMode));
    case ProductMode::Shoes:
      return StoredOrFirst(StorageController::SelectedShoes(), item, ItemsFor(productMode));
    case ProductMode::Eyes:
      return StoredOrFirst(StorageController::SelectedEyes(), item, ItemsFor(productMode));
    case ProductMode::Smiles:
      return StoredOrFirst(StorageController::SelectedSmile(), item, ItemsFor(productMode));
    default:
      return false;  // owned only: nothing is applied
  }
}

ShopItemButton* ShopController::ButtonFor(const std::string& id) const {
  for (const Ref<ShopItemButton>& b : shopItemButtons)
    if (b && b->item && b->item->id == id) return b.get();
  return nullptr;
}

void ShopController::UpdateScrollViewContent() {
  for (Ref<ShopItemButton>& b : shopItemButtons)
    if (b) b->gameObject()->world()->DestroyImmediate(b->gameObject());
  shopItemButtons.clear();
  tempList.clear();
  std::vector<ShopItem*> items = ItemsFor(productMode);
  for (ShopItem* item : items) tempList.emplace_back(item);
  // These are the first weapon's values for now; OnBtnChangeMode replaces them with those of the
  // weapon in the hand once the preview is dressed.
  if (IsWeaponTab(productMode) && !items.empty()) ShowGunStats(items.front()->id);
  Transform* content = At(scrollViewContent);
  if (content && ShopItemButtonTemplate) {
    for (ShopItem* item : items) {
      ShopItemButton* b = ShopItemButtonTemplate(content);
      if (!b) continue;
      b->gameObject()->SetName("Item_" + item->id);
      b->transform()->SetLocalScale(Vector3::one());
      b->SetData(*item);
      Ref<ShopItem> pressed(item);
      if (Button* button = b->button.get())
        button->onClick.Subscribe(this, [this, pressed] {
          if (pressed) OnShopItemButtonClick(pressed.get());
        });
      shopItemButtons.emplace_back(b);
    }
  }
  RefreshButtonStates();
  SetActive(BuyButton, false);
  SetActive(ApplyButton, false);
  if (Text* t = PriceLabel.get()) t->text = "";
  if (Text* t = MessageLabel.get()) t->text = "";
  // The subscription made in Start reports changes, so the label gets its first value here.
  OnCurrencyBalanceChanged(LocalStore::currencyBalance());
}

void ShopController::RefreshButtonStates() {
  for (const Ref<ShopItemButton>& b : shopItemButtons) {
    if (!b || !b->item) continue;
    ShopItem& item = *b->item;
    // Ownership is tested first: a piece that counts as applied only because it heads the list
    // still shows as for sale while it is not owned.
    if (!item.IsBought())
      b->SetState(ShopItemButton::State::ForSale);
    else
      b->SetState(IsApplied(item) ? ShopItemButton::State::Applied : ShopItemButton::State::Owned);
    b->SetSelected(lastSelectedShopItem && lastSelectedShopItem.get() == &item);
  }
}

void ShopController::OnShopItemButtonClick(ShopItem* item) {
  if (!item) return;
  lastSelectedShopItem.Reset(item);
  // The preview is built before the leftovers of other tabs are removed, because each Destroy
  // method shows the character only if the other holder is empty. Pressing a bodyguard fills
  // guardHolder, so the DestroyShopCar call that follows keeps the character hidden.
  PreviewItem(*item);
  if (!IsStandTab(productMode)) DestroyShopCar();
  if (productMode != ProductMode::Bodyguards) DestroyShopGuard();
  if (Text* t = PriceLabel.get()) t->text = item->isFreeGood ? "" : std::to_string(item->price);
  if (Text* t = MessageLabel.get()) t->text = "";
  ShowButtonsFor(*item);
  RefreshButtonStates();
  UpdateMainCamPosForThisProductType();
}

void ShopController::ShowButtonsFor(const ShopItem& item) {
  bool bought = item.IsBought();
  SetActive(BuyButton, !bought);
  SetActive(ApplyButton, bought);
  if (bought)
    if (Text* t = ApplyBtnLabel.get())
      t->text = LocalizatioManager::GetStringByKey(IsApplied(item) ? "applied" : "apply");
  // The lock is tested last so that it overrides the choice above: a locked item shows neither
  // button, even if it is owned.
  if (item.IsLocked()) {
    SetActive(BuyButton, false);
    SetActive(ApplyButton, false);
    Say("item_locked");
  }
}

void ShopController::PreviewItem(const ShopItem& item) {
  PlayerShopPreview* preview = playerShopPreview.get();
  PlayerClothingManager* clothes = preview ? preview->playerClothingManager.get() : nullptr;
  switch (productMode) {
    case ProductMode::WeaponsCat1:
    case ProductMode::WeaponsCat2:
      if (preview) preview->EquipGun(item.id);
      ShowGunStats(item.id);
      break;
    case ProductMode::Players:
      ReplaceMenuPlayer(item.id);
      break;
    case ProductMode::Hats:
      if (clothes) clothes->WearHat(item.id);
      break;
    case ProductMode::Shoes:
      if (clothes) clothes->WearShoes(item.id);
      break;
    case ProductMode::Eyes:
      if (clothes) clothes->WearEyes(item.id);
      break;
    case ProductMode::Smiles:
      if (clothes) clothes->WearSmile(item.id);
      break;
    case ProductMode::Vehicles:
    case ProductMode::OtherVehicles:
      ShowStandPreview(shopCarHolder, At(shopCarPivot), item.id, item.scaleForShop);
      break;
    case ProductMode::Pets:
    case ProductMode::Horses:
      // Pets and horses share shopCarHolder with the vehicles, so showing one removes the other;
      // without a pivot of their own they use the vehicles' place.
      ShowStandPreview(shopCarHolder, shopPetPivot ? At(shopPetPivot) : At(shopCarPivot), item.id,
                       item.scaleForShop);
      break;
    case ProductMode::Bodyguards:
      ShowStandPreview(guardHolder, shopBogyguardPivot ? At(shopBogyguardPivot) : At(shopCarPivot), item.id,
                       item.scaleForShop);
      break;
  }
}

void ShopController::OmBuyBtnClick() {
  ShopItem* item = lastSelectedShopItem.get();
  if (!item) {
    lastPurchase = PurchaseResult::NothingSelected;
    return;
  }
  // An owned or still locked item is never paid for (again).
  if (item->IsBought()) {
    lastPurchase = PurchaseResult::AlreadyOwned;
    return Say("already_owned");
  }
  if (item->IsLocked()) {
    lastPurchase = PurchaseResult::Locked;
    return Say("item_locked");
  }
  // Taken before the purchase to tell two failures apart. With 50 coins and a price of 80 it is
  // false and the panel for missing coins opens; with 100 coins a failed BuyItem is reported as
  // StoreFailed.
  bool affordable = LocalStore::currencyBalance() >= item->price;
  if (!LocalStore::BuyItem(*item)) {
    if (affordable) {
      lastPurchase = PurchaseResult::StoreFailed;
      return Say("purchase_failed");
    }
    lastPurchase = PurchaseResult::NotEnoughCoins;
    Log::Info("not enough coins");
    if (GameObject* panel = NotEnoughMoneyPanel.get()) panel->SetActive(true);
    return;
  }
  lastPurchase = PurchaseResult::Bought;
  // ApplyBought returns early for an item that is not owned, so it has to follow a successful
  // BuyItem; a new purchase is thereby put to use at once.
  ApplyBought();
  SetActive(BuyButton, false);
  SetActive(ApplyButton, true);
  StatisticsManager::AddExp(item->experience);
  AnaliticsManager::LogBuyGood(item->id);
  if (ShopItemButton* b = ButtonFor(item->id)) b->SetData(*item);
  RefreshButtonStates();
}

void ShopController::OmApplyBtnClick() { ApplyBought(); }

void ShopController::ApplyBought() {
  ShopItem* item = lastSelectedShopItem.get();
  if (!item || !item->IsBought()) return;
  switch (productMode) {
    case ProductMode::WeaponsCat1:
    case ProductMode::WeaponsCat2: {
      PlayerShopPreview* preview = playerShopPreview.get();
      ShopItem* skin = preview ? preview->shopItem() : nullptr;
      // The key must be the skin IsApplied asks about; otherwise the weapon would be stored for
      // one character and looked up for another.
      StorageController::SetPlayerSelectedGun(skin ? skin->id : SelectedSkin(), item->id);
      break;
    }
    case ProductMode::Players:
      StorageController::SetSelectedPlayer(item->id);
      break;
    case ProductMode::Hats:
      StorageController::SetSelectedHat(item->id);
      break;
    case ProductMode::Shoes:
      StorageController::SetSelectedShoes(item->id);
      break;
    case ProductMode::Eyes:
      StorageController::SetSelectedEyes(item->id);
      break;
    case ProductMode::Smiles:
      StorageController::SetSelectedSmile(item->id);
      break;
    default:
      break;  // owned only
  }
  if (Text* t = ApplyBtnLabel.get()) t->text = LocalizatioManager::GetStringByKey("applied");
  RefreshButtonStates();
}

void ShopController::OnBtnChangeMode(ProductMode mode) {
  productMode = mode;
  UpdateScrollViewContent();
  // Puts the stored weapon and clothing back. A skin that is only being tried on stays, so other
  // tabs can be viewed on it until the shop is left.
  if (PlayerShopPreview* preview = playerShopPreview.get()) preview->ApplyLastBoughtParams();
  if (mode == ProductMode::Vehicles) {
    DestroyShopGuard();
  } else {
    DestroyShopCar();
    if (mode != ProductMode::Bodyguards) DestroyShopGuard();
  }
  UpdateMainCamPosForThisProductType();
  bool stand = IsStandTab(mode);
  // tempList was refilled by UpdateScrollViewContent above, so a stand tab opens with its own
  // first item selected and previewed.
  if (stand && !tempList.empty() && tempList.front()) OnShopItemButtonClick(tempList.front().get());
  if (GameObject* cam = carsCamera.get()) cam->SetActive(stand);
  if (GunPropsWidget* stats = gunPropsWidget.get()) {
    PlayerShopPreview* preview = playerShopPreview.get();
    if (IsWeaponTab(mode) && preview)
      ShowGunStats(preview->CurrentGunId());
    else
      stats->Show(false);
  }
}

void ShopController::OnShow() {
  SetActive(BuyButton, false);
  SetActive(ApplyButton, false);
  UpdateScrollViewContent();
  if (PlayerShopPreview* preview = playerShopPreview.get()) preview->ApplyLastBoughtParams();
}

void ShopController::OnLeaveShop() {
  DestroyShopCar();
  DestroyShopGuard();
  ShowPreviewCharacter(true);
  if (GunPropsWidget* stats = gunPropsWidget.get()) stats->Show(false);
  // What the stage shows from now on is what is stored, not what was tried on.
  if (PlayerShopPreview* preview = playerShopPreview.get()) {
    // Another skin is another body and has to be rebuilt; on the stored skin it is enough to put
    // the stored weapon and clothing back.
    ShopItem* skin = preview->shopItem();
    if (skin && skin->id != SelectedSkin())
      ReplaceMenuPlayer(SelectedSkin());
    else
      preview->ApplyLastBoughtParams();
  }
}

void ShopController::CreateMenuPlayer() {
  // Returns without doing anything while a preview exists or the templates are not loaded, so it
  // can be called again later until it succeeds.
  if (playerShopPreview || !DataModel::instance() || !DataModel::isTemplatesLoaded()) return;
  Transform* pivot = At(menuPlayerPivot);
  if (!pivot) return;
  // The pages are built again when the language changes; the stage keeps its character.
  for (Transform* child : pivot->children())
    if (auto* existing = child->gameObject()->GetComponent<PlayerShopPreview>()) {
      playerShopPreview.Reset(existing);
      return;
    }
  PlayerShopPreview* preview = PlayerShopPreview::Build(pivot, SelectedSkin());
  playerShopPreview.Reset(preview);
  preview->ApplyLastBoughtParams();
}

void ShopController::ReplaceMenuPlayer(const std::string& skinId) {
  Transform* pivot = At(menuPlayerPivot);
  if (!pivot) return;
  // The old character is removed at once, so CreateMenuPlayer, which takes the first preview it
  // finds under the pivot, cannot pick it up.
  if (PlayerShopPreview* old = playerShopPreview.get())
    old->gameObject()->world()->DestroyImmediate(old->gameObject());
  PlayerShopPreview* preview = PlayerShopPreview::Build(pivot, skinId);
  preview->transform()->SetLocalPosition(Vector3::zero());
  playerShopPreview.Reset(preview);
  // Build leaves the weapon mounts hidden, so without this the new character would stand with an
  // empty hand. The weapon is the one stored for this skin, not the one the old character held.
  preview->EquipGun(preview->SelectedGunId());
}

void ShopController::OnCurrencyBalanceChanged(int newVal) {
  if (Text* t = BalanceLabel.get())
    t->text = LocalizatioManager::GetStringByKey("balance") + ": " + std::to_string(std::max(0, newVal));
}

void ShopController::ShowGunStats(const std::string& gunId) {
  GunPropsWidget* stats = gunPropsWidget.get();
  DataModel* catalog = DataModel::instance();
  if (!stats || !catalog) return;
  // An id without a configuration leaves the widget as it was, visible or not.
  if (const GunInfo* info = catalog->GetGunConfig(gunId)) {
    stats->SetGun(*info);
    stats->Show(true);
  }
}

void ShopController::UpdateMainCamPosForThisProductType() {
  Transform* stand = At(mainCamPosForGeneralMode);
  // A special point that is not set falls back to the general one, so the camera still has
  // somewhere to go.
  if (IsStandTab(productMode) && mainCamPosForVehicleMode) stand = At(mainCamPosForVehicleMode);
  if (productMode == ProductMode::Bodyguards && mainCamPosForGuardMode) stand = At(mainCamPosForGuardMode);
  Camera* cam = Camera::main();
  if (!stand || !cam) return;
  // The view turns at once; only the movement is spread over CAMERA_MOVE_SECONDS.
  cam->transform()->SetRotation(stand->rotation());
  Tweens::Move(cam->gameObject(), stand->position(), CAMERA_MOVE_SECONDS);
}

void ShopController::ShowStandPreview(Ref<GameObject>& holder, Transform* pivot, const std::string& id,
                                      float scale) {
  // The old preview goes even if no new one can be made. An id without a model therefore leaves
  // the holder empty, and the cleanup in OnShopItemButtonClick brings the character back.
  if (GameObject* old = holder.get()) old->world()->DestroyImmediate(old);
  holder.Reset(nullptr);
  if (!pivot || !content::ItemModels::Default().Find(id)) return;
  GameObject* go = GameObject::Create("ShopStand_" + id, pivot);
  content::ItemModels::Default().Build(*go, id);
  // A scale of zero or less counts as unset and becomes 1, since zero would make the model vanish;
  // 1.5 is used as it is.
  go->transform()->SetLocalScale(Vector3::one() * (scale > 0.0f ? scale : 1.0f));
  go->AddComponent<ShopStandTurner>();
  holder.Reset(go);
  ShowPreviewCharacter(false);
  StartSequence(SettleOnStand(holder));
}

// Takes the Ref by value, because the coroutine goes on after the caller has returned, and the
// holder it came from may by then point to a newer preview.
Sequence ShopController::SettleOnStand(Ref<GameObject> holder) {
  co_await WaitFrame{};
  if (GameObject* go = holder.get()) go->transform()->SetLocalPosition(Vector3::zero());
}

// The character comes back once no stand preview is left in its place.
void ShopController::DestroyShopCar() {
  if (GameObject* go = shopCarHolder.get()) go->world()->DestroyImmediate(go);
  shopCarHolder.Reset(nullptr);
  ShowPreviewCharacter(!guardHolder);
}

void ShopController::DestroyShopGuard() {
  if (GameObject* go = guardHolder.get()) go->world()->DestroyImmediate(go);
  guardHolder.Reset(nullptr);
  // Going from a bodyguard to a hat, DestroyShopCar runs first and keeps the character hidden
  // because the guard still stands; this line then shows it.
  ShowPreviewCharacter(!shopCarHolder);
}

void ShopController::ShowPreviewCharacter(bool show) {
  if (PlayerShopPreview* preview = playerShopPreview.get()) preview->gameObject()->SetActive(show);
}

void ShopController::Say(const std::string& key) {
  if (Text* t = MessageLabel.get()) t->text = LocalizatioManager::GetStringByKey(key);
}

}  // namespace bf
