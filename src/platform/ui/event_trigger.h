// Pointer events of an element as plain events, for areas that only report touches (the look
// area, the joystick's sensitive area) without being a widget themselves.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pointer_events.h"

namespace bf {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  Event<PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;
  // Pointers currently held down on this element.
  int pressedCount() const { return pressed_; }

  void OnPointerDown(PointerEventData& e) override {
    ++pressed_;
    onPointerDown.Invoke(e);
  }
  void OnPointerUp(PointerEventData& e) override {
    if (pressed_ > 0) --pressed_;
    onPointerUp.Invoke(e);
  }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
  void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }

 private:
  int pressed_ = 0;
};

}  // namespace bf
