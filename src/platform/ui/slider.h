// A slider: a value between a minimum and a maximum, set by pressing or dragging along the
// slider, shown by a fill rectangle and a handle that the slider places itself.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bf {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  float minValue = 0.0f, maxValue = 1.0f;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Event<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float k);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void LateUpdate() override;

 private:
  void Set(float v, bool notify);
  void FollowPointer(Vector2 screen);
  void UpdateVisuals();
  float value_ = 0.0f;
};

}  // namespace bf
