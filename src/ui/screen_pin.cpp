#include "ui/screen_pin.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"

namespace bf {

void ScreenPin::LateUpdate() {
  if (!target && !targetName.empty()) target.Reset(ui::Find<RectTransform>(targetName));
  RectTransform* to = target.get();
  auto* own = GetComponent<RectTransform>();
  if (!to || !own || !to->laidOut() || !own->laidOut()) return;
  Rect r = to->screenRect();
  Vector2 screen{r.x + r.width * targetPoint.x, r.y + r.height * targetPoint.y};
  own->anchorMin = own->anchorMax = {0, 0};
  own->anchoredPosition = screen / own->scaleFactor();
}

}  // namespace bf
