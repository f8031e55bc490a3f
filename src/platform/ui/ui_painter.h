// Paints interface shapes and text into the frame's draw list, converting an element's own
// space to screen pixels. Shapes are polygons, so rotated and scaled elements paint correctly.
#pragma once

#include <string>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/ui/affine2d.h"

struct ImDrawList;
struct ImFont;

namespace bf {

class UiPainter {
 public:
  // `curveDetail`: the share of the usual segments round shapes are drawn with.
  UiPainter(ImDrawList* list, int screenHeight, float curveDetail = 1.0f)
      : list_(list), screenHeight_(screenHeight), curveDetail_(curveDetail) {}
  ImDrawList* list() const { return list_; }

  // The element's space for what follows: local -> canvas, times the canvas scale.
  void SetSpace(const Affine2D& localToCanvas, float scaleFactor);
  // Clip to a screen rectangle (origin bottom-left); an empty rectangle means none.
  void PushClip(const Rect& screen);
  void PopClip();

  void FillRoundedRect(const Rect& local, float radius, uint32_t color);
  void StrokeRoundedRect(const Rect& local, float radius, float width, uint32_t color);
  void FillEllipse(const Rect& local, uint32_t color);
  void StrokeEllipse(const Rect& local, float width, uint32_t color);
  // A pie from `startDeg` (0 = up) sweeping `sweepDeg` (positive = clockwise) inside the rect;
  // `round` follows an ellipse, otherwise the rectangle's edge.
  void FillPie(const Rect& local, float startDeg, float sweepDeg, bool round, uint32_t color);
  void FillPolygon(const std::vector<Vector2>& local, uint32_t color);
  // The outline of a rounded rectangle (`ellipse`: of the ellipse in the rect), counter-
  // clockwise in the element's space.
  void Outline(const Rect& local, float radius, bool ellipse, std::vector<Vector2>& out) const;
  // What shows of a convex shape's copy moved by `offset` beside the shape itself: a band
  // along the edges that face the offset. A drop shadow under a solid shape, for a fraction
  // of the pixels of the whole copy.
  void FillOffsetBand(const std::vector<Vector2>& outline, Vector2 offset, uint32_t color);
  // A texture of the renderer (rows from the bottom, as it draws them) stretched over the
  // rectangle and tinted by `color`.
  void Picture(uint32_t texture, const Rect& local, uint32_t color);
  // Text with its top-left corner at `local` (y up, so the text hangs below the point).
  void Text(ImFont* font, float size, Vector2 localTopLeft, uint32_t color, const char* begin,
            const char* end);
  float scale() const { return scale_; }
  Vector2 ToScreen(Vector2 local) const;  // draw-list pixels, origin top-left

 private:
  void RoundedPath(const Rect& local, float radius, std::vector<Vector2>& out) const;
  int EllipseSteps(const Rect& local) const;
  // Segments for a curve that wants `wanted` at full detail, scaled by the curve detail.
  int SegmentCount(float wanted, int fewest, int most) const;
  ImDrawList* list_;
  int screenHeight_;
  float curveDetail_;
  Affine2D space_;
  float scale_ = 1.0f;
};

uint32_t ToImColor(const Color& c);

}  // namespace bf
