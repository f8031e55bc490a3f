// Pointer events of the interface and the handler interfaces components implement to get them.
// Each finger (and the mouse, as finger 0) is its own pointer, so several touches work at once.
#pragma once

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;  // screen pixels, origin bottom-left
  Vector2 delta;     // since the previous frame
  Vector2 pressPosition;
  // A finger is held across frames while scenes change under it, so the widgets it holds
  // are references that turn null when their object goes.
  Ref<GameObject> pointerPress;     // receives the release (and the click)
  Ref<GameObject> rawPointerPress;  // what was hit at the press
  Ref<GameObject> pointerDrag;      // receives the drag events
  Ref<GameObject> pointerEnter;     // under the pointer now
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a handler may start dragging at once (sliders)
  int clickCount = 0;
  double clickTime = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e, Vector2 scrollDelta) = 0;
};

}  // namespace bf
