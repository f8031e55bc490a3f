// The character's clothing: defaults, wearing by id from preferences or spawn data, unknown
// ids, and hiding the head or the whole body.
#include <gtest/gtest.h>

#include <functional>

#include "character/player_clothing_manager.h"
#include "content/character_model.h"
#include "content/model_kit.h"
#include "data/catalog_loader.h"
#include "data/shop_item.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace bf {
namespace {

// The catalog is loaded on the first call and kept for the whole run, so pointers into it, such as
// the ones in Slot, stay valid from one test to the next.
const CatalogContent& Catalog() {
  static CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  EXPECT_TRUE(result.ok());
  return *result.content;
}

class AnimClothingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // No test here ticks the device, so the default outfit and each later change have to show at
    // once.
    root = GameObject::Create("Character");
    content::BuildCharacterBody(*root, {"rooster", Color::white(), Color::white(), 1.0f});
    PlayerClothingManager::BuildWardrobe(*root, Catalog());
    clothing = root->AddComponent<PlayerClothingManager>();
  }
  // Ids of the pieces of a slot that are shown.
  static std::vector<std::string> Shown(const std::vector<ShopItem*>& items) {
    std::vector<std::string> out;
    // A piece below an inactive parent counts as hidden, even if it is switched on itself. All
    // active pieces are returned, so comparing with a list of one also catches an old piece left
    // on beside the new one.
    for (ShopItem* item : items)
      if (item->gameObject()->activeInHierarchy()) out.push_back(item->id);
    return out;
  }

  // Puts the differently named methods of each slot behind the same two calls, so one test body
  // can run over hats, eyes, smiles and shoes.
  struct Slot {
    const char* name;
    std::function<void(const std::string&)> wear;
    std::function<std::vector<ShopItem*>()> all;
    const std::vector<std::unique_ptr<ClothingTemplate>>* catalog;
  };
  std::vector<Slot> Slots() {
    // The lambdas outlive this call, so they copy the pointer; a reference to this local would
    // dangle once the slots are returned.
    auto* c = clothing;
    return {{"hat", [c](auto& id) { c->WearHat(id); }, [c] { return c->AllHats(); }, &Catalog().Hats},
            {"eyes", [c](auto& id) { c->WearEyes(id); }, [c] { return c->AllEyes(); }, &Catalog().Eyes},
            {"smile", [c](auto& id) { c->WearSmile(id); }, [c] { return c->AllBeaks(); }, &Catalog().Smiles},
            {"shoes", [c](auto& id) { c->WearShoes(id); }, [c] { return c->AllShoes(); }, &Catalog().Shoes}};
  }

  Device device;
  // Declared after the device, so it is set up once the device exists and ends before the device
  // is destroyed.
  Device::Scope scope{device};
  GameObject* root = nullptr;
  PlayerClothingManager* clothing = nullptr;
};

TEST_F(AnimClothingTest, WearingShowsExactlyTheChosenPiece) {
  for (Slot& slot : Slots()) {
    SCOPED_TRACE(slot.name);
    const auto& pieces = *slot.catalog;
    // With a single piece, front and back would be the same and wearing the last one would prove
    // nothing.
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_EQ(slot.all().size(), pieces.size()) << "hidden pieces are listed too";
    EXPECT_EQ(Shown(slot.all()), std::vector<std::string>{pieces.front()->shopId()}) << "the default";
    const std::string& chosen = pieces.back()->shopId();
    slot.wear(chosen);
    EXPECT_EQ(Shown(slot.all()), std::vector<std::string>{chosen});
    // Asked while a piece other than the default is on, so falling back to the default would fail
    // here as well.
    slot.wear("no_such_piece");
    EXPECT_EQ(Shown(slot.all()), std::vector<std::string>{chosen}) << "an unknown id changes nothing";
    slot.wear(pieces.front()->shopId());
    EXPECT_EQ(Shown(slot.all()), std::vector<std::string>{pieces.front()->shopId()});
  }
}

TEST_F(AnimClothingTest, UnknownIdKeepsTheDefault) {
  clothing->WearHat("no_such_hat");
  EXPECT_EQ(Shown(clothing->AllHats()), std::vector<std::string>{Catalog().Hats.front()->shopId()});
}

TEST_F(AnimClothingTest, StoredOutfitFromPreferences) {
  const CatalogContent& c = Catalog();
  // None of the picks is the first of its slot, so a default left in place cannot pass. The
  // indices need at least 3 hats, 2 eyes, 4 smiles and 3 shoes in the catalog.
  StorageController::SetSelectedHat(c.Hats[2]->shopId());
  StorageController::SetSelectedEyes(c.Eyes[1]->shopId());
  StorageController::SetSelectedSmile(c.Smiles[3]->shopId());
  StorageController::SetSelectedShoes(c.Shoes[2]->shopId());
  clothing->WearStoredOutfit();
  EXPECT_EQ(Shown(clothing->AllHats()), std::vector<std::string>{c.Hats[2]->shopId()});
  EXPECT_EQ(Shown(clothing->AllEyes()), std::vector<std::string>{c.Eyes[1]->shopId()});
  EXPECT_EQ(Shown(clothing->AllBeaks()), std::vector<std::string>{c.Smiles[3]->shopId()});
  EXPECT_EQ(Shown(clothing->AllShoes()), std::vector<std::string>{c.Shoes[2]->shopId()});
}

TEST_F(AnimClothingTest, HeadAndBodyHiding) {
  GameObject* head = content::FindDeep(*root, content::character_parts::HEAD);
  GameObject* hips = content::FindDeep(*root, "Hips");
  clothing->HideAll(true);
  EXPECT_FALSE(head->activeInHierarchy());
  EXPECT_FALSE(hips->activeInHierarchy());
  EXPECT_TRUE(content::FindDeep(*root, content::character_parts::MODEL)->activeInHierarchy());
  clothing->HideAll(false);
  EXPECT_TRUE(head->activeInHierarchy());
  EXPECT_TRUE(hips->activeInHierarchy());
  // Order matters: the HideAll(false) above brought the head back because HideHead had not been
  // called yet. After it, the same call restores only the body.
  clothing->HideHead();
  EXPECT_FALSE(head->activeInHierarchy());
  EXPECT_TRUE(hips->activeInHierarchy());
  clothing->HideAll(false);
  EXPECT_FALSE(head->activeInHierarchy()) << "the owner's own head stays off";
}

}  // namespace
}  // namespace bf
