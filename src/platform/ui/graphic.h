// Base of everything the interface paints (images, texts): a colour, whether it catches
// pointers, and the tint and press scale that buttons apply to it.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace bf {

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Set by selectables for their states; multiplies `color`.
  Color tint = Color::white();
  // Paint-only scale around the rectangle's centre (buttons squash a little when pressed).
  float paintScale = 1.0f;

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  // Paints in the element's own space (the painter is already set up for it); `alpha` is the
  // product of the enclosing groups' alpha.
  virtual void Paint(UiPainter& painter, const Rect& rect, float alpha) = 0;
  Color FinalColor(float alpha) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
  }
};

// Fades, blocks or disables a whole subtree of the interface.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// Clips the drawing and the pointer hits of its children to its rectangle (scroll viewports).
class RectMask2D : public Component {};

}  // namespace bf
