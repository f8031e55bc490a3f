/*
 * A press or drag is turned into a fraction along the slider, then into a value, and ends in Set,
 * which limits it, stores it, places the visuals and notifies. The direction matters only when a
 * pointer is read and when the visuals are placed.
 */
#include "platform/ui/slider.h"

#include "platform/core/game_object.h"

namespace bf {

namespace {
bool Vertical(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool Reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::Set(float v, bool notify) {
  // Sorting the limits lets minValue be the larger one, which runs the slider backwards.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  // Listeners run after the value is stored, and not when limiting or rounding leaves it
  // unchanged.
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float k) {
  SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(k)));
}

void Slider::UpdateVisuals() {
  float k = normalizedValue();
  int axis = Vertical(direction) ? 1 : 0;
  bool rev = Reversed(direction);
  auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (fillRect) {
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {1, 1};
    set(fillRect->anchorMin, rev ? 1.0f - k : 0.0f);
    set(fillRect->anchorMax, rev ? 1.0f : k);
  }
  if (handleRect) {
    handleRect->anchorMin = {0, 0};
    handleRect->anchorMax = {1, 1};
    set(handleRect->anchorMin, rev ? 1.0f - k : k);
    set(handleRect->anchorMax, rev ? 1.0f - k : k);
  }
}

void Slider::FollowPointer(Vector2 screen) {
  auto* rt = GetComponent<RectTransform>();
  if (!rt || !rt->laidOut()) return;
  Rect r = rt->rect();
  Vector2 local = rt->ScreenToLocal(screen);
  // In a rectangle starting at -100 and 200 wide, a local x of 50 gives 0.75; reversed, it becomes
  // 0.25. The lower bound on the size prevents division by zero.
  float k = Vertical(direction) ? (local.y - r.y) / std::max(1e-3f, r.height)
                                : (local.x - r.x) / std::max(1e-3f, r.width);
  k = Mathf::Clamp01(k);
  SetNormalizedValue(Reversed(direction) ? 1.0f - k : k);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  e.useDragThreshold = false;
  FollowPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Limits, direction and rectangles are plain fields, so a change to them shows up here.
  UpdateVisuals();
}

}  // namespace bf
