/*
 * Code-driven presses go through the pointer handlers with default event data; clicks check
 * interactability before invoking.
 */
#include "platform/ui/button.h"

namespace bf {

void Button::Press() {
  PointerEventData e;
  OnPointerDown(e);
}

void Button::Release() {
  PointerEventData e;
  OnPointerUp(e);
}

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace bf
