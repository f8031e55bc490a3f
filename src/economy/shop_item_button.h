// One item of the shop's list: the item's icon (its model drawn once; a coloured tile while
// no picture exists), its price, the lock badge with the opening level, and whether the item
// is owned or the one in use.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class Image;
class ShopItem;
class Text;
class TextureImage;
class Transform;

class ShopItemButton : public Component {
 public:
  enum class State { ForSale, Owned, Applied };

  Ref<TextureImage> icon;
  Ref<Image> tile;  // the button's face, tinted while no icon picture exists
  Ref<GameObject> lockImg;
  Ref<Text> openeingLevelText, priceText, stateText, titleText;
  Ref<Button> button;
  Ref<ShopItem> item;

  // The icon, price and lock badge of `item` (the badge shows while the player's level is at or
  // below the item's opening level, owned or not).
  void SetData(ShopItem& shopItem);
  void SetState(State state);
  State state() const { return state_; }
  void SetSelected(bool selected);

  // Builds an empty button under `parent` (the list lays it out).
  static ShopItemButton* Create(Transform* parent);

 private:
  State state_ = State::ForSale;
};

}  // namespace bf
