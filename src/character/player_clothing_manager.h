// The character's clothing: shows the chosen hat, eyes, beak and shoes among the pieces its
// slots carry, hides the own head on the owner's device (the whole own body but the held weapon
// in the first-person view) and the whole body under the death effect, and lists the pieces for
// the shop preview.
#pragma once

#include <string>
#include <vector>

#include "character/character_seams.h"
#include "platform/core/component.h"

namespace bf {

class ShopItem;
class Transform;
struct CatalogContent;

class PlayerClothingManager : public Component, public IPlayerClothing {
 public:
  // Slots whose child objects are the available pieces; found on the body when not set.
  Transform* hatsContainer = nullptr;
  Transform* shoesContainer = nullptr;
  Transform* gunsContainer = nullptr;
  Transform* beaksContainer = nullptr;
  Transform* eyesContainer = nullptr;
  ShopItem* lastHat = nullptr;
  ShopItem* lastShoes = nullptr;
  ShopItem* lastEyes = nullptr;
  ShopItem* lastBeak = nullptr;
  Transform* HeadContainer = nullptr;

  std::vector<ShopItem*> AllHats() const { return ItemsOf(hatsContainer); }
  std::vector<ShopItem*> AllShoes() const { return ItemsOf(shoesContainer); }
  std::vector<ShopItem*> AllBeaks() const { return ItemsOf(beaksContainer); }
  std::vector<ShopItem*> AllEyes() const { return ItemsOf(eyesContainer); }
  std::vector<ShopItem*> AllGuns() const { return ItemsOf(gunsContainer); }

  void WearHat(const std::string& hatId) override;
  void WearEyes(const std::string& id) override;
  void WearSmile(const std::string& id) override;
  void WearShoes(const std::string& shoesId) override;
  void SetUpBody(bool /*isTerr*/, int /*viewId*/) override {}
  void HideHead() override;
  void HideAll(bool hide);
  void SetFirstPersonView(bool firstPerson) override;
  // Wears the outfit stored in the player's preferences (eyes, hat, smile, shoes).
  void WearStoredOutfit();

  void Awake() override;

  // Builds every catalog piece into the slots of a character body under `body`, each with its
  // shop descriptor; the first piece of each slot is shown, the others hidden.
  static void BuildWardrobe(GameObject& body, const CatalogContent& catalog);

 private:
  static std::vector<ShopItem*> ItemsOf(Transform* container);
  static ShopItem* FirstShown(Transform* container);
  static void Wear(Transform* container, const std::string& id, ShopItem*& last);
  void FindSlots();
  bool outfitWorn_ = false;
  bool firstPersonView_ = true;
};

}  // namespace bf
