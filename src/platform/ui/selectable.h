// Base of the widgets a player presses: whether it is interactable (also through enclosing
// canvas groups), whether it is held down, and the colour tint and squash of its target graphic
// for the normal, highlighted, pressed and disabled states.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace bf {

struct ColorBlock {
  Color normal = Color::white();
  Color highlighted = {0.95f, 0.95f, 0.95f, 1};
  Color pressed = {0.8f, 0.8f, 0.8f, 1};
  Color disabled = {0.65f, 0.65f, 0.65f, 0.6f};
  float pressedScale = 0.94f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isHighlighted() const { return hovered_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  virtual void Pressed(PointerEventData&) {}
  virtual void Released(PointerEventData&) {}
  void ApplyState();
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace bf
