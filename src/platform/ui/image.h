// A flat shape in the cartoon style: a rounded rectangle, a plain rectangle or an ellipse, with
// an optional outline and drop shadow, and a fill (horizontal, vertical or radial) for health
// lines, fuel gauges and hold-button progress.
#pragma once

#include "platform/ui/graphic.h"

namespace bf {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class Shape { Rectangle, Rounded, Ellipse };
  // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  Shape shape = Shape::Rounded;
  float cornerRadius = 14.0f;
  Color outlineColor = Color::clear();
  float outlineWidth = 0.0f;
  Color shadowColor = Color::clear();
  Vector2 shadowOffset{0, -5};

  void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
  void Paint(UiPainter& painter, const Rect& rect, float alpha) override;

 private:
  void PaintShape(UiPainter& p, const Rect& r, uint32_t color) const;
  void PaintShadow(UiPainter& p, const Rect& r, const Color& fill, uint32_t color) const;
  void PaintFilled(UiPainter& p, const Rect& r, uint32_t color) const;
};

}  // namespace bf
