/*
 * Assembles the menu character and keeps its weapon and clothing in step with what is stored.
 * Build makes the body first, then fills its slots from the catalog and attaches the components;
 * afterwards the shop calls ApplyLastBoughtParams or the single equip methods. Weapons are built
 * up front as hidden mounts, so changing one only switches which mount is active. The ShopItem on
 * the root describes the skin, and its id is also the key under which the weapon choice is stored.
 */
#include "economy/player_shop_preview.h"

#include "character/player_clothing_manager.h"
#include "content/character_model.h"
#include "content/item_models.h"
#include "content/model_kit.h"
#include "content/model_library.h"
#include "data/data_model.h"
#include "data/shop_item.h"
#include "data/storage_controller.h"

namespace bf {

namespace cp = content::character_parts;

namespace {

// Falls back to the first skin of the catalog for an unknown id, and to null when there are no
// skins.
const PlayerTemplate* SkinTemplate(const DataModel& catalog, const std::string& id) {
  if (PlayerTemplate* skin = catalog.GetPlayerId(id)) return skin;
  return catalog.Players.empty() ? nullptr : catalog.Players.front().get();
}

void BuildBody(GameObject& root, const PlayerTemplate* skin) {
  content::ModelParams look;
  std::string model = "rooster";
  if (skin) {
    look.color = skin->color;
    look.accent = skin->accentColor;
    if (!skin->model.empty()) model = skin->model;
  }
  // The standard body stands in when the library does not build the model, so the stage is not
  // left empty.
  if (!content::ModelLibrary::Build(root, content::ModelFamily::Character, model, look))
    content::BuildCharacterBody(root, look);
}

// One mount per catalog weapon in the hand, each built from the weapon's model and hidden.
void BuildGunMounts(GameObject& root, const DataModel& catalog) {
  GameObject* hand = content::FindDeep(root, cp::GUNS);
  if (!hand) return;
  GameObject* mounts = GameObject::Create(PlayerShopPreview::GUN_MOUNTS, hand->transform());
  for (const auto& weapon : catalog.Weapons) {
    // Weapons without a shop entry get no mount, so EquipGun treats their ids as unknown.
    if (!weapon || !weapon->shop()) continue;
    GameObject* mount = GameObject::Create(weapon->shopId(), mounts->transform());
    content::ItemModels::Default().Build(*mount, weapon->shopId());
    mount->AddComponent<ShopItem>()->SetValues(weapon->shop()->values());
    mount->SetActive(false);
  }
}

}  // namespace

ShopItem* PlayerShopPreview::shopItem() const { return GetComponent<ShopItem>(); }

bool PlayerShopPreview::IsUnlocked() const {
  ShopItem* item = shopItem();
  return item && item->IsBought();
}

// Returns the components on the mounts, not the catalog's own descriptors, so compare them by id
// rather than by address.
std::vector<ShopItem*> PlayerShopPreview::AllPlayerGuns() const {
  std::vector<ShopItem*> out;
  GameObject* mounts = content::FindDeep(*gameObject(), GUN_MOUNTS);
  if (!mounts) return out;
  for (Transform* child : mounts->transform()->children())
    if (ShopItem* item = child->gameObject()->GetComponent<ShopItem>()) out.push_back(item);
  return out;
}

void PlayerShopPreview::EquipGun(const std::string& gunId) {
  std::vector<ShopItem*> guns = AllPlayerGuns();
  bool known = false;
  // The id is looked up before anything is hidden; otherwise an unknown one would leave the hand
  // empty.
  for (ShopItem* gun : guns) known = known || gun->id == gunId;
  if (!known) return;
  for (ShopItem* gun : guns) gun->gameObject()->SetActive(gun->id == gunId);
  currentGun_ = gunId;
}

std::string PlayerShopPreview::SelectedGunId() const {
  ShopItem* own = shopItem();
  std::string skin = own ? own->id : "";
  std::string id = StorageController::GetPlayerSelectedGun(skin);
  if (!id.empty()) return id;
  for (ShopItem* gun : AllPlayerGuns()) {
    if (!gun->IsBought()) continue;
    // Although the method is const, it writes to storage here, so the next call finds the choice
    // without searching.
    StorageController::SetPlayerSelectedGun(skin, gun->id);
    return gun->id;
  }
  return id;
}

void PlayerShopPreview::ApplyLastBoughtParams() {
  EquipGun(SelectedGunId());
  PlayerClothingManager* clothes = playerClothingManager.get();
  if (!clothes) return;
  // A slot with nothing stored wears its first piece, as a character in a match does.
  auto firstOf = [](const std::vector<ShopItem*>& pieces) {
    return pieces.empty() ? "" : pieces.front()->id;
  };
  auto orFirst = [&](const std::string& stored, const std::vector<ShopItem*>& pieces) {
    return stored.empty() ? firstOf(pieces) : stored;
  };
  clothes->WearEyes(orFirst(StorageController::SelectedEyes(), clothes->AllEyes()));
  clothes->WearHat(orFirst(StorageController::SelectedHat(), clothes->AllHats()));
  clothes->WearSmile(orFirst(StorageController::SelectedSmile(), clothes->AllBeaks()));
  clothes->WearShoes(orFirst(StorageController::SelectedShoes(), clothes->AllShoes()));
}

void PlayerShopPreview::Awake() {
  // Keeps the reference Build has set and searches only when there is none.
  if (!playerClothingManager) playerClothingManager.Reset(GetComponent<PlayerClothingManager>());
}

PlayerShopPreview* PlayerShopPreview::Build(Transform* pivot, const std::string& skinId) {
  DataModel* catalog = DataModel::instance();
  const PlayerTemplate* skin = catalog ? SkinTemplate(*catalog, skinId) : nullptr;
  GameObject* root = GameObject::Create(NAME, pivot);
  auto* own = root->AddComponent<ShopItem>();
  if (skin && skin->shop()) own->SetValues(skin->shop()->values());
  // The body comes before the wardrobe and weapons, because BuildGunMounts looks for the hand
  // inside it and adds nothing if it is missing.
  BuildBody(*root, skin);
  if (catalog) {
    PlayerClothingManager::BuildWardrobe(*root, *catalog);
    BuildGunMounts(*root, *catalog);
  }
  auto* clothes = root->AddComponent<PlayerClothingManager>();
  // The slots are known at once: the shop dresses the preview before it first wakes.
  auto slot = [&](const char* name) {
    GameObject* go = content::FindDeep(*root, name);
    return go ? go->transform() : nullptr;
  };
  clothes->hatsContainer = slot(cp::HATS);
  clothes->eyesContainer = slot(cp::EYES);
  clothes->beaksContainer = slot(cp::BEAKS);
  clothes->shoesContainer = slot(cp::SHOES);
  clothes->HeadContainer = slot(cp::HEAD);
  auto* preview = root->AddComponent<PlayerShopPreview>();
  preview->playerClothingManager.Reset(clothes);
  return preview;
}

}  // namespace bf
