// A scroll view: its content (usually a list or grid of rows built from a template) moves
// under a clipping viewport when dragged or scrolled, stays within its edges, and glides on
// after a flick.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace bf {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // own rectangle when unset
  bool horizontal = false, vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 40.0f;
  Event<Vector2> onValueChanged;

  // 0..1 each: x 0 = left edge shown, y 1 = top edge shown.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e, Vector2 delta) override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // Content and viewport in canvas units (axis-aligned).
  bool Bounds(Rect& contentRect, Rect& viewRect) const;
  void MoveContent(Vector2 delta);
  void Clamp();
  Vector2 dragStartContent_, dragStartPointer_;
  Vector2 velocity_;
  Vector2 lastPosition_;
  bool dragging_ = false;
};

}  // namespace bf
