// A floating damage number (a pooled object): it appears at a hit point on the screen, grows,
// rises and fades in 0.35 s, then goes back to its pool.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Text;

class DamageNumber : public Component {
 public:
  static constexpr const char* TEMPLATE = "TextDamage";
  static constexpr float DURATION = 0.35f;
  static constexpr float END_SCALE = 1.4f;
  static constexpr float END_ALPHA = 0.1f;
  static constexpr float RISE_OF_SCREEN = 0.065f;

  Ref<Text> label;

  // At `position` (interface units from the bottom-left corner), rising by `rise` units.
  void Play(float dmg, Vector2 position, float rise, Color color);

  void Awake() override;

  // The damage as a plain number: 25 -> "25", 12.5 -> "12.5".
  static std::string Format(float dmg);
  static void RegisterTemplate();
};

}  // namespace bf
