/*
 * Converts between the ways of describing an element's rectangle, and between its own space and
 * the screen. The setters change only the anchors, pivot, position and size; the cached rectangle
 * and matrix stay as they were until SetLayout stores new ones. The screen queries read that
 * cache, and screenRect can first ask for a fresh layout.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"

namespace bf {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2::one() - pivot); }

// The opposite corner is read first because it depends on the size and position changed below.
// With a centred pivot, width 100 and position 0, moving the left offset from -50 to -30 gives
// width 80 and position 10, so the right one stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 max = offsetMax();
  sizeDelta = max - v;
  anchoredPosition = v + Mul(sizeDelta, pivot);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 min = offsetMin();
  sizeDelta = v - min;
  anchoredPosition = min + Mul(sizeDelta, pivot);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {};
  sizeDelta = {};
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

// The anchors' span already supplies part of the size: for 300 in a parent of 400 with anchors 0
// to 1, sizeDelta becomes -100. The parent's size is the cached one, or 0 when the parent has no
// RectTransform.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  float parentSize = 0.0f;
  Transform* p = transform()->parent();
  if (auto* prt = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr)
    parentSize = i == 0 ? prt->rect().width : prt->rect().height;
  float span = i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
  (i == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * span;
}

void RectTransform::SetLayout(const Rect& rect, const Affine2D& localToCanvas, Canvas* canvas,
                              float scaleFactor) {
  rect_ = rect;
  localToCanvas_ = localToCanvas;
  canvas_ = canvas;
  scaleFactor_ = scaleFactor;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
  const Vector2 local[4] = {rect_.min(), {rect_.x, rect_.yMax()}, rect_.max(), {rect_.xMax(), rect_.y}};
  for (int i = 0; i < 4; ++i) out[i] = localToCanvas_.Apply(local[i]) * scaleFactor_;
}

Rect RectTransform::screenRect() const {
  // Without a UiSystem, or with layoutOnDemand off, the answer is the cached one.
  if (auto* ui = Device::Current().GetSystem<UiSystem>(); ui && ui->layoutOnDemand) ui->EnsureLayoutOf(*this);
  return laidOutScreenRect();
}

Rect RectTransform::laidOutScreenRect() const {
  Vector2 c[4];
  GetScreenCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Undoes the steps of GetScreenCorners in reverse order. The lower bound avoids dividing by a zero
// scale.
Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  return localToCanvas_.Inverse().Apply(screen / std::max(1e-6f, scaleFactor_));
}

// Tested in local space, so a rotated element is hit by its real shape, not by its bounding box.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  return laidOut() && rect_.Contains(ScreenToLocal(screen));
}

}  // namespace bf
