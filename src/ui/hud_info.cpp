/*
 * Slides and colours a vehicle's armour bar by the share of armour left, leaving its width
 * unchanged.
 */
#include "ui/hud_info.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bf {

Color HUDInfo::ColorFor(float k) {
  if (k < 0.25f) return LOW;
  if (k < 0.5f) return MIDDLE;
  return HIGH;
}

void HUDInfo::UpdateView(float curHP, float maxHP) {
  Image* bar = armorCountImage.get();
  if (!bar || maxHP <= 0) return;
  float k = Mathf::Clamp01(curHP / maxHP);
  if (RectTransform* rt = bar->rectTransform()) {
    float width = rt->sizeDelta.x;
    // Full armour puts the bar at 0 and none at -width: with width 100, a quarter left gives -75.
    rt->anchoredPosition.x = -width + k * width;
  }
  bar->color = ColorFor(k);
}

void HUDInfo::Show(bool show) { gameObject()->SetActive(show); }

void HUDInfo::SetName(const std::string& str) {
  if (Text* t = item_name.get()) t->text = str;
}

}  // namespace bf
