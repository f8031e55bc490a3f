// A tab or item button of the sandbox inventory: its picture (for now a tile in the item's
// colour), its title and the lock of an item that is not bought.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class Image;
class Text;
class Transform;

class InventaryItemButton : public Component {
 public:
  Ref<Image> icon;
  Ref<Text> title;
  Ref<Image> lockImg;
  Ref<Button> button;

  void SetIcon(Color tile);
  void SetTitle(const std::string& text);
  void SetLocked();
  bool locked() const;

  // A button of `size` under `parent`, its picture filling the top and the title below.
  static InventaryItemButton* Create(Transform* parent, const std::string& name, Vector2 size);
};

}  // namespace bf
