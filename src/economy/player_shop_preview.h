// The character on the menu stage that wears and holds what the shop shows: the skin's body
// with every catalog clothing piece in its slots and every catalog weapon in its hand, one of
// each shown. It has no motor, hit points or network view: it only stands and is looked at.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class PlayerClothingManager;
class ShopItem;
class Transform;

class PlayerShopPreview : public Component {
 public:
  static constexpr const char* NAME = "MenuPlayer";
  static constexpr const char* GUN_MOUNTS = "PreviewGuns";

  Ref<PlayerClothingManager> playerClothingManager;

  // The skin's own descriptor (its id is the skin's shop id).
  ShopItem* shopItem() const;
  bool IsUnlocked() const;

  // Every catalog weapon in the hand, in catalog order, each with its descriptor.
  std::vector<ShopItem*> AllPlayerGuns() const;
  // Shows the weapon of that id in the hand and hides the one shown before; an unknown id
  // changes nothing.
  void EquipGun(const std::string& gunId);
  // The weapon stored for this skin; when none is stored, the first owned one is stored and
  // used.
  std::string SelectedGunId() const;
  const std::string& CurrentGunId() const { return currentGun_; }
  // Holds the stored weapon and wears the stored eyes, hat, smile and shoes, in that order.
  void ApplyLastBoughtParams();

  void Awake() override;

  // Builds the preview of the skin (the default skin for an unknown id) under `pivot`.
  static PlayerShopPreview* Build(Transform* pivot, const std::string& skinId);

 private:
  std::string currentGun_;
};

}  // namespace bf
