/*
 * Drags, scrolls and glides shift the content through MoveContent, and Clamp then pulls it back
 * within the viewport. LateUpdate estimates the speed from the content's movement during a drag
 * and spends it as a glide afterwards. Measuring needs both rectangles laid out; until then Bounds
 * fails and its callers do nothing or report the left top.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf {

namespace {
Rect CanvasRect(const RectTransform& rt) {
  Rect r = rt.rect();
  Vector2 a = rt.localToCanvas().Apply(r.min()), b = rt.localToCanvas().Apply(r.max());
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}
}  // namespace

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : GetComponent<RectTransform>(); }

bool ScrollRect::Bounds(Rect& c, Rect& v) const {
  RectTransform* view = View();
  if (!content || !view || !content->laidOut() || !view->laidOut()) return false;
  c = CanvasRect(*content);
  v = CanvasRect(*view);
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect c, v;
  if (!Bounds(c, v)) return {0, 1};
  // With content 300 high in a view of 100, sy is 200, and a content bottom 200 below the view's
  // gives 1. Content at most half a unit larger counts as fitting, which also keeps the division
  // away from zero.
  float sx = c.width - v.width, sy = c.height - v.height;
  return {sx > 0.5f ? Mathf::Clamp01((v.x - c.x) / sx) : 0.0f,
          sy > 0.5f ? Mathf::Clamp01((v.y - c.y) / sy) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  Rect c, v;
  if (!Bounds(c, v)) return;
  Vector2 delta;
  if (horizontal && c.width > v.width) delta.x = (v.x - Mathf::Clamp01(p.x) * (c.width - v.width)) - c.x;
  if (vertical && c.height > v.height) delta.y = (v.y - Mathf::Clamp01(p.y) * (c.height - v.height)) - c.y;
  MoveContent(delta);
}

// Listeners run on each non-zero shift, so a drag past an edge can call them twice: for the move
// and for the correction.
void ScrollRect::MoveContent(Vector2 delta) {
  if (!content || (delta.x == 0 && delta.y == 0)) return;
  content->anchoredPosition += delta;
  // Keep the cached layout in step so that queries in the same frame see the move.
  Affine2D m = Affine2D::Translate(delta) * content->localToCanvas();
  content->SetLayout(content->rect(), m, content->canvas(), content->scaleFactor());
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
  Rect c, v;
  if (!Bounds(c, v)) return;
  Vector2 fix;
  // Returns the shift that closes a gap: content from -230 to 70 in a view from 0 to 100 moves by
  // 30. Content that fits is pinned left or top.
  auto axis = [](float cMin, float cSize, float vMin, float vSize, bool topAligned) {
    if (cSize <= vSize) return topAligned ? (vMin + vSize) - (cMin + cSize) : vMin - cMin;
    if (cMin > vMin) return vMin - cMin;
    if (cMin + cSize < vMin + vSize) return (vMin + vSize) - (cMin + cSize);
    return 0.0f;
  };
  if (horizontal) fix.x = axis(c.x, c.width, v.x, v.width, false);
  if (vertical) fix.y = axis(c.y, c.height, v.y, v.height, true);
  if (fix.x != 0) velocity_.x = 0;
  if (fix.y != 0) velocity_.y = 0;
  MoveContent(fix);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  dragStartContent_ = content->anchoredPosition;
  dragStartPointer_ = e.position / std::max(1e-6f, content->scaleFactor());
  lastPosition_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  Vector2 pointer = e.position / std::max(1e-6f, content->scaleFactor());
  // Measured from the start of the drag, so small errors do not add up over many events.
  Vector2 target = dragStartContent_ + (pointer - dragStartPointer_);
  Vector2 delta = target - content->anchoredPosition;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  MoveContent(delta);
  Clamp();
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData&, Vector2 d) {
  Vector2 delta(horizontal ? -d.x * scrollSensitivity : 0, vertical ? -d.y * scrollSensitivity : 0);
  if (!vertical && horizontal && d.x == 0) delta.x = -d.y * scrollSensitivity;
  MoveContent(delta);
  Clamp();
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = Time::unscaledDeltaTime();
  if (dragging_) {
    // A 0.02 s frame gives the newest speed a weight of 0.2, so holding still before release fades
    // the flick.
    if (dt > 0)
      velocity_ =
          Vector2::Lerp(velocity_, (content->anchoredPosition - lastPosition_) / dt, std::min(1.0f, dt * 10));
  } else if (inertia && velocity_.sqrMagnitude() > 1.0f) {
    // The power makes the decay independent of frame rate: 1000 drops to 135 after one second at
    // the default.
    velocity_ *= std::pow(decelerationRate, dt);
    MoveContent({horizontal ? velocity_.x * dt : 0, vertical ? velocity_.y * dt : 0});
  } else {
    velocity_ = {};
  }
  lastPosition_ = content->anchoredPosition;
  if (!dragging_) Clamp();
}

}  // namespace bf
