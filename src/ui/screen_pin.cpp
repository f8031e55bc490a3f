#include "ui/screen_pin.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"

namespace bf {

namespace {
constexpr Vector2 OFF_SCREEN{-10000, -10000};
}  // namespace

void ScreenPin::LateUpdate() {
  if (!target && !targetName.empty()) target.Reset(ui::Find<RectTransform>(targetName));
  RectTransform* to = target.get();
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  // A hidden target (the phone's buttons on a desktop) takes its badge off the screen with it;
  // the badge stays active so it follows the target back.
  if (to && !to->gameObject()->activeInHierarchy()) {
    own->anchorMin = own->anchorMax = {0, 0};
    own->anchoredPosition = OFF_SCREEN;
    return;
  }
  if (!to || !to->laidOut() || !own->laidOut()) return;
  Rect r = to->screenRect();
  Vector2 screen{r.x + r.width * targetPoint.x, r.y + r.height * targetPoint.y};
  own->anchorMin = own->anchorMax = {0, 0};
  own->anchoredPosition = screen / own->scaleFactor();
}

}  // namespace bf
