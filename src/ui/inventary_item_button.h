// A tab or item button of the sandbox inventory: its picture (the item's model drawn on a tile
// of its colour; the tile alone where nothing is drawn, as in headless runs), its title and the
// lock of an item that is not bought.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class Image;
class Text;
class TextureImage;
class Transform;

class InventaryItemButton : public Component {
 public:
  Ref<Image> icon;  // the tile
  Ref<TextureImage> picture;
  Ref<Text> title;
  Ref<Image> lockImg;
  Ref<Button> button;

  // The tile's colour, and the picture of `templateName` when one can be drawn.
  void SetIcon(Color tile, const std::string& templateName = "");
  void SetTitle(const std::string& text);
  void SetLocked();
  bool locked() const;

  // A button of `size` under `parent`, its picture filling the top and the title below.
  static InventaryItemButton* Create(Transform* parent, const std::string& name, Vector2 size);
};

}  // namespace bf
