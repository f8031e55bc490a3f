// The shop descriptor carried by every purchasable template and clothing piece: its id (the
// item's identity everywhere), price, free flag, opening level and reward; ownership is one
// preference entry per item.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace bf {

// What the shop knows of an item, as plain values: catalog records and templates copy it.
struct ShopValues {
  std::string icon;  // name of the picture on the item's shop button
  std::string id;
  int price = 0;
  bool isFreeGood = false;
  int openingLevel = 0;
  int experience = 0;
  float scaleForShop = 1.0f;
};

class ShopItem : public Component, public ShopValues {
 public:
  ShopItem() = default;
  explicit ShopItem(const ShopValues& values) : ShopValues(values) {}

  const ShopValues& values() const { return *this; }
  void SetValues(const ShopValues& values) { static_cast<ShopValues&>(*this) = values; }

  // Free, or the ownership flag (key id + "_") is 1.
  bool IsBought() const;
  // Stores the flag (1 or 0) and flushes the store at once.
  void SetIsBought(bool value);
  // Not owned and the player's level is still below the opening level.
  bool IsLocked() const;
  // Shows or hides the item's own scene object (nothing for a catalog descriptor).
  virtual void Show(bool show);
};

// A pair of shoes: the descriptor sits on the left shoe and shows or hides the right one too.
class BootsShopItem : public ShopItem {
 public:
  Ref<GameObject> rightShoe;
  void Show(bool show) override;
};

}  // namespace bf
