/*
 * Pointer events set the pressed and hovered flags, and ApplyState turns these and IsInteractable
 * into the tint and scale of the target graphic. Derived widgets hook in through Pressed and
 * Released, which run after the flag and the look are updated.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/render/render_quality.h"

namespace bf {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* g = t->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
      return false;
  return true;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic.Reset(GetComponent<Graphic>());
}

void Selectable::ApplyState() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  bool on = IsInteractable();
  // Disabled wins over pressed, and pressed over highlighted.
  g->tint = !on ? colors.disabled : pressed_ ? colors.pressed : hovered_ ? colors.highlighted : colors.normal;
  g->paintScale = on && pressed_ ? colors.pressedScale : 1.0f;
}

// The tint only shows when painted; a device nobody looks at keeps the last one.
void Selectable::LateUpdate() {
  // Reapplied here because the public fields and enclosing groups can change without any call to
  // this widget.
  if (!RenderQuality::Current().unseen()) ApplyState();
}

void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyState();
  Pressed(e);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  // Interactability is not asked again, so a press that began still ends if the widget was
  // disabled meanwhile.
  if (!pressed_) return;
  pressed_ = false;
  ApplyState();
  Released(e);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyState();
}

}  // namespace bf
