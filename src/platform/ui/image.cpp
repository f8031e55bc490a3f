/*
 * Paints a flat shape in layers, each over the one before: shadow, body, outline. Paint works out
 * the colours, then chooses between a whole body and a partly filled one. The group's alpha and
 * the tint's alpha fade all three layers together, while the tint's red, green and blue reach the
 * body alone.
 */
#include "platform/ui/image.h"

#include <imgui.h>

#include "platform/render/render_quality.h"

namespace bf {

void Image::PaintShape(UiPainter& p, const Rect& r, uint32_t color) const {
  if (shape == Shape::Ellipse)
    p.FillEllipse(r, color);
  else
    p.FillRoundedRect(r, shape == Shape::Rounded ? cornerRadius : 0.0f, color);
}

// `fill` is the body's final colour, so a body at 0.9 in a group at 0.8 counts as 0.72, under the
// limit, and gets the whole shadow. A Filled body does too, since its empty part leaves the shadow
// in view.
void Image::PaintShadow(UiPainter& p, const Rect& r, const Color& fill, uint32_t color) const {
  // Under a nearly solid shape only the rim of the shadow shows; a weak device draws just that.
  bool hidden =
      type != Type::Filled && fill.a >= 0.8f && !RenderQuality::Current().settings().shadowsUnderShapes;
  if (hidden) {
    std::vector<Vector2> outline;
    p.Outline(r, shape == Shape::Rounded ? cornerRadius : 0.0f, shape == Shape::Ellipse, outline);
    p.FillOffsetBand(outline, shadowOffset, color);
    return;
  }
  PaintShape(p, {r.x + shadowOffset.x, r.y + shadowOffset.y, r.width, r.height}, color);
}

void Image::PaintFilled(UiPainter& p, const Rect& r, uint32_t color) const {
  float k = Mathf::Clamp01(fillAmount);
  if (k <= 0.0f) return;
  if (fillMethod == FillMethod::Radial360) {
    // `& 3` keeps the index inside the table. Origin 1 filled clockwise to 0.25 starts at 90 and
    // sweeps 90 degrees.
    static constexpr float START[4] = {180.0f, 90.0f, 0.0f, 270.0f};
    p.FillPie(r, START[fillOrigin & 3], (fillClockwise ? 360.0f : -360.0f) * k, shape == Shape::Ellipse,
              color);
    return;
  }
  // Linear fills paint the whole shape clipped to the filled part.
  Rect part = r;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = r.width * k;
    if (fillOrigin == 1) part.x = r.xMax() - part.width;
  } else {
    part.height = r.height * k;
    if (fillOrigin == 1) part.y = r.yMax() - part.height;
  }
  // The mapping may swap which corner is the smaller, and the clip needs its low corner first. The
  // `true` below intersects with the current clip, so an enclosing one still holds.
  Vector2 a = p.ToScreen(part.min()), b = p.ToScreen(part.max());
  ImVec2 lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
  p.list()->PushClipRect(lo, hi, true);
  PaintShape(p, r, color);
  p.list()->PopClipRect();
}

void Image::Paint(UiPainter& p, const Rect& r, float alpha) {
  Color c = FinalColor(alpha);
  if (shadowColor.a > 0.0f) {
    Color sc = shadowColor;
    sc.a *= alpha * tint.a;
    PaintShadow(p, r, c, ToImColor(sc));
  }
  if (type == Type::Filled)
    PaintFilled(p, r, ToImColor(c));
  else
    PaintShape(p, r, ToImColor(c));
  if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
    Color oc = outlineColor;
    oc.a *= alpha * tint.a;
    if (shape == Shape::Ellipse)
      p.StrokeEllipse(r, outlineWidth, ToImColor(oc));
    else
      p.StrokeRoundedRect(r, shape == Shape::Rounded ? cornerRadius : 0.0f, outlineWidth, ToImColor(oc));
  }
}

}  // namespace bf
