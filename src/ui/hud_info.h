// A vehicle's own floating health bar (part of the vehicle's template): its name and a bar
// that slides out of its frame as the armour goes, red below a quarter, orange below half.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Image;
class Text;

class HUDInfo : public Component {
 public:
  static constexpr Color LOW = {0.9f, 0.0f, 0.0f, 1.0f};
  static constexpr Color MIDDLE = {0.9f, 0.6f, 0.0f, 1.0f};
  static constexpr Color HIGH = {0.1f, 0.9f, 0.0f, 1.0f};

  Ref<Text> item_name;
  Ref<Image> armorCountImage;

  void UpdateView(float curHP, float maxHP);
  void Show(bool show);
  void SetName(const std::string& str);
  // The bar colour for a share of the armour left.
  static Color ColorFor(float k);
};

}  // namespace bf
