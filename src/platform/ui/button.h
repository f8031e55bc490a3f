// A button: onClick when pressed and released over it, and onPress / onRelease as the finger
// goes down and up (hold buttons: shooting, jumping, the hold-to-complete button). Nothing
// fires while it is not interactable. Press, Release and Click do the same from code.
#pragma once

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bf {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;
  Event<> onPress;
  Event<> onRelease;

  void Press();
  void Release();
  void Click();
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void Pressed(PointerEventData&) override { onPress.Invoke(); }
  void Released(PointerEventData&) override { onRelease.Invoke(); }
};

}  // namespace bf
