/*
 * Dresses a character by showing one of several ready-built pieces in each slot. BuildWardrobe
 * creates every catalog piece under its slot with the first one active; Awake later finds the
 * slots and notes which piece is shown. The Wear methods then swap pieces by shop id, with one
 * "last" field per slot remembering what to hide. The view methods hide the head, or the whole
 * body, for the first-person camera.
 */
#include "character/player_clothing_manager.h"

#include "content/character_model.h"
#include "content/model_kit.h"
#include "data/catalog.h"
#include "data/shop_item.h"
#include "data/storage_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"

namespace bf {

namespace {
namespace cp = content::character_parts;

Transform* Slot(GameObject& root, const char* name) {
  GameObject* go = content::FindDeep(root, name);
  return go ? go->transform() : nullptr;
}

using PieceBuilder = GameObject* (*)(GameObject&, const std::string&, const content::ModelParams&);

void BuildPieces(GameObject& body, const char* slotName, PieceBuilder build,
                 const std::vector<std::unique_ptr<ClothingTemplate>>& pieces, bool pair) {
  GameObject* slot = content::FindDeep(body, slotName);
  // A body without this slot simply goes without such pieces.
  if (!slot) return;
  bool first = true;
  for (auto& piece : pieces) {
    if (!piece || !piece->shop()) continue;
    GameObject* go = build(*slot, piece->shopId(), {piece->model, piece->color, piece->accentColor, 1.0f});
    // Both shoes are one piece here, so the pair's descriptor has no second shoe to show.
    ShopItem* item = pair ? go->AddComponent<BootsShopItem>() : go->AddComponent<ShopItem>();
    // Copies the catalog's shop values onto the piece, so that Wear can find it by id.
    item->SetValues(piece->shop()->values());
    // Only the first valid piece starts active; it becomes the slot's default through FirstShown.
    // Skipped entries do not count as the first.
    go->SetActive(first);
    first = false;
  }
}
// Walks up the parents, counting the transform itself as a match. A null ancestor gives false, so
// without a weapon hand nothing is exempt from hiding.
bool IsUnder(Transform* t, const Transform* ancestor) {
  for (; t && ancestor; t = t->parent())
    if (t == ancestor) return true;
  return false;
}
}  // namespace

void PlayerClothingManager::Awake() {
  // Must come first, as the lookups below read the containers. Slots and pieces that were already
  // set are kept.
  FindSlots();
  lastHat = lastHat ? lastHat : FirstShown(hatsContainer);
  lastShoes = lastShoes ? lastShoes : FirstShown(shoesContainer);
  lastEyes = lastEyes ? lastEyes : FirstShown(eyesContainer);
  lastBeak = lastBeak ? lastBeak : FirstShown(beaksContainer);
}

void PlayerClothingManager::FindSlots() {
  GameObject& root = *gameObject();
  if (!hatsContainer) hatsContainer = Slot(root, cp::HATS);
  if (!shoesContainer) shoesContainer = Slot(root, cp::SHOES);
  if (!gunsContainer) gunsContainer = Slot(root, cp::GUNS);
  if (!beaksContainer) beaksContainer = Slot(root, cp::BEAKS);
  if (!eyesContainer) eyesContainer = Slot(root, cp::EYES);
  if (!HeadContainer) HeadContainer = Slot(root, cp::HEAD);
}

// Includes inactive objects, because all pieces but the worn one are hidden and Wear still has to
// find them.
std::vector<ShopItem*> PlayerClothingManager::ItemsOf(Transform* container) {
  if (!container) return {};
  std::vector<ShopItem*> out;
  for (Transform* child : container->children())
    for (ShopItem* item : child->gameObject()->GetComponentsInChildren<ShopItem>(true)) out.push_back(item);
  return out;
}

// The piece a freshly built body shows in a slot: its default.
ShopItem* PlayerClothingManager::FirstShown(Transform* container) {
  for (ShopItem* item : ItemsOf(container))
    if (item->gameObject()->activeSelf()) return item;
  return nullptr;
}

// An id that is not in the slot changes nothing, so the current piece stays on. The first match
// wins.
void PlayerClothingManager::Wear(Transform* container, const std::string& id, ShopItem*& last) {
  if (!container) return;
  for (ShopItem* item : ItemsOf(container)) {
    if (item->id != id) continue;
    // Wearing the same piece again must not hide it; otherwise the old piece goes before the new
    // one appears. The reference parameter updates the slot's own field.
    if (last && last != item) last->Show(false);
    last = item;
    item->Show(true);
    return;
  }
}

void PlayerClothingManager::WearHat(const std::string& hatId) { Wear(hatsContainer, hatId, lastHat); }
void PlayerClothingManager::WearEyes(const std::string& id) { Wear(eyesContainer, id, lastEyes); }
void PlayerClothingManager::WearSmile(const std::string& id) { Wear(beaksContainer, id, lastBeak); }
void PlayerClothingManager::WearShoes(const std::string& shoesId) {
  Wear(shoesContainer, shoesId, lastShoes);
}

void PlayerClothingManager::WearStoredOutfit() {
  WearEyes(StorageController::SelectedEyes());
  WearHat(StorageController::SelectedHat());
  WearSmile(StorageController::SelectedSmile());
  WearShoes(StorageController::SelectedShoes());
}

// A third-person view that came first keeps the head on.
void PlayerClothingManager::HideHead() {
  if (HeadContainer && firstPersonView_) HeadContainer->gameObject()->SetActive(false);
}

// The eye of the first-person view sits inside the body: everything of it but the weapon hand
// stays undrawn there (its shadow on the ground remains).
void PlayerClothingManager::SetFirstPersonView(bool firstPerson) {
  firstPersonView_ = firstPerson;
  if (HeadContainer) HeadContainer->gameObject()->SetActive(!firstPerson);
  // The stored outfit is put on once, at the first switch to third person. Later switches keep
  // whatever is worn by then.
  if (!firstPerson && !outfitWorn_) {
    WearStoredOutfit();
    outfitWorn_ = true;
  }
  GameObject* model = content::FindDeep(*gameObject(), cp::MODEL);
  if (!model) return;
  // Changes only the renderers' visible flag, so the objects stay active and the pieces' shown or
  // hidden state is untouched. Renderers under the weapon hand keep their flag.
  for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true))
    if (!IsUnder(r->transform(), gunsContainer)) r->visible = !firstPerson;
}

// The model root holds the body's parts; all of them go, clothing and weapon hand included.
void PlayerClothingManager::HideAll(bool hide) {
  // Reaches the model root by climbing two levels from the head, so it depends on that nesting; if
  // a level is absent, nothing happens.
  Transform* headParent = HeadContainer ? HeadContainer->parent() : nullptr;
  Transform* modelRoot = headParent ? headParent->parent() : nullptr;
  if (!modelRoot) return;
  // Switches the direct children only, so pieces deeper down keep their own active state and
  // reappear as they were.
  for (Transform* part : modelRoot->children()) part->gameObject()->SetActive(!hide);
}

// Needs the body model already built, since the slots are looked up in it by name. Shoes alone are
// marked as a pair.
void PlayerClothingManager::BuildWardrobe(GameObject& body, const CatalogContent& catalog) {
  BuildPieces(body, cp::HATS, &content::BuildHat, catalog.Hats, false);
  BuildPieces(body, cp::EYES, &content::BuildEyes, catalog.Eyes, false);
  BuildPieces(body, cp::BEAKS, &content::BuildBeak, catalog.Smiles, false);
  BuildPieces(body, cp::SHOES, &content::BuildShoes, catalog.Shoes, true);
}

}  // namespace bf
