/*
 * Turns shapes given in an element's own space into ImGui draw commands. SetSpace must come before
 * an element's shapes, since ToScreen and the pixel scale both depend on it. Shapes are first
 * built as local points, then each point is transformed and flipped to ImGui's downward y. Clips
 * bypass that space: they arrive in screen pixels and only get the flip.
 */
#include "platform/ui/ui_painter.h"

#include <imgui.h>

#include <algorithm>

#include "platform/render/render_backend.h"

namespace bf {

uint32_t ToImColor(const Color& c) {
  // Clamping comes before the cast, so a negative or overbright channel cannot spill into its
  // neighbours. The added half rounds to nearest: 0.5 becomes 128.
  auto b = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

namespace {
// Plain-colour shapes go into draw commands of their own that read no texture. Soft-edged
// lines stay with the font atlas, whose baked line edges take fewer triangles.
class FlatShapes {
 public:
  // The choice is made once and kept, so the destructor pops exactly when a texture was pushed,
  // even if the list's flags change meanwhile.
  explicit FlatShapes(ImDrawList* list, bool lines = false)
      : list_(list),
        on_(!lines || !(list->Flags & ImDrawListFlags_AntiAliasedLines) ||
            !(list->Flags & ImDrawListFlags_AntiAliasedLinesUseTex)) {
    if (on_) list_->PushTextureID(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(FLAT_SHAPES)));
  }
  ~FlatShapes() {
    if (on_) list_->PopTextureID();
  }
  FlatShapes(const FlatShapes&) = delete;
  FlatShapes& operator=(const FlatShapes&) = delete;

 private:
  ImDrawList* list_;
  bool on_;
};
}  // namespace

void UiPainter::SetSpace(const Affine2D& localToCanvas, float scaleFactor) {
  space_ = Affine2D::Scale({scaleFactor, scaleFactor}) * localToCanvas;
  // A single factor for lengths without a direction: stroke widths, font sizes and segment counts.
  scale_ = space_.UniformScale();
}

Vector2 UiPainter::ToScreen(Vector2 local) const {
  Vector2 s = space_.Apply(local);
  return {s.x, static_cast<float>(screenHeight_) - s.y};
}

void UiPainter::PushClip(const Rect& r) {
  if (r.width <= 0 || r.height <= 0) {
    // Something is still pushed, so that PopClip has an entry to remove.
    list_->PushClipRectFullScreen();
    return;
  }
  float h = static_cast<float>(screenHeight_);
  // The flip swaps top and bottom: on a 720-pixel screen, y from 100 to 150 becomes 570 to 620.
  // The final false makes this clip replace the enclosing one instead of being cut by it.
  list_->PushClipRect(ImVec2(r.x, h - r.yMax()), ImVec2(r.xMax(), h - r.y), false);
}

void UiPainter::PopClip() { list_->PopClipRect(); }

void UiPainter::RoundedPath(const Rect& r, float radius, std::vector<Vector2>& out) const {
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  out.clear();
  // Below half a pixel of rounding the four corners are enough. The floor on the scale avoids a
  // division by zero.
  if (radius <= 0.5f / std::max(scale_, 1e-3f)) {
    out = {r.min(), {r.xMax(), r.y}, r.max(), {r.x, r.yMax()}};
    return;
  }
  const int steps = SegmentCount(radius * scale_ * 0.5f, curveDetail_ < 1.0f ? 2 : 3, 10);
  const Vector2 centers[4] = {{r.xMax() - radius, r.y + radius},
                              {r.xMax() - radius, r.yMax() - radius},
                              {r.x + radius, r.yMax() - radius},
                              {r.x + radius, r.y + radius}};
  // Quarter arcs run counter-clockwise from the bottom-right corner. Both ends of each arc are
  // included, so the straight sides appear as joins between arcs; ten steps give 44 points. Where
  // a side has no straight part, two points coincide.
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= steps; ++i) {
      float a = (-90.0f + 90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(i) / steps) *
                Mathf::Deg2Rad;
      out.push_back(centers[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
    }
}

// Expects a convex, counter-clockwise outline: the y flip turns it clockwise on screen, the order
// ImGui's anti-aliased edge needs.
void UiPainter::FillPolygon(const std::vector<Vector2>& local, uint32_t color) {
  if (local.size() < 3 || (color >> IM_COL32_A_SHIFT) == 0) return;
  std::vector<ImVec2> pts;
  pts.reserve(local.size());
  for (Vector2 p : local) {
    Vector2 s = ToScreen(p);
    pts.emplace_back(s.x, s.y);
  }
  FlatShapes flat(list_);
  list_->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), color);
}

void UiPainter::Picture(uint32_t texture, const Rect& r, uint32_t color) {
  if (texture == 0 || (color >> IM_COL32_A_SHIFT) == 0) return;
  auto at = [&](Vector2 local) {
    Vector2 s = ToScreen(local);
    return ImVec2(s.x, s.y);
  };
  // Corners from the top-left, clockwise on screen; the texture's first row is its bottom.
  list_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture)), at({r.x, r.yMax()}),
                      at(r.max()), at({r.xMax(), r.y}), at(r.min()), ImVec2(0, 1), ImVec2(1, 1), ImVec2(1, 0),
                      ImVec2(0, 0), color);
}

void UiPainter::FillRoundedRect(const Rect& r, float radius, uint32_t color) {
  std::vector<Vector2> path;
  RoundedPath(r, radius, path);
  FillPolygon(path, color);
}

void UiPainter::StrokeRoundedRect(const Rect& r, float radius, float width, uint32_t color) {
  std::vector<Vector2> path;
  RoundedPath(r, radius, path);
  std::vector<ImVec2> pts;
  for (Vector2 p : path) {
    Vector2 s = ToScreen(p);
    pts.emplace_back(s.x, s.y);
  }
  FlatShapes flat(list_, true);
  list_->AddPolyline(pts.data(), static_cast<int>(pts.size()), color, ImDrawFlags_Closed, width * scale_);
}

namespace {
std::vector<Vector2> EllipsePath(const Rect& r, int steps) {
  std::vector<Vector2> out;
  Vector2 c = r.center(), h = r.size() * 0.5f;
  for (int i = 0; i < steps; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
    out.push_back({c.x + std::cos(a) * h.x, c.y + std::sin(a) * h.y});
  }
  return out;
}
}  // namespace

// Asks for half the longer side in pixels: at full detail a 48-pixel circle gets 24 segments, and
// from 128 pixels up the count stays at 64.
int UiPainter::EllipseSteps(const Rect& r) const {
  return SegmentCount(std::max(r.width, r.height) * scale_ * 0.5f, curveDetail_ < 1.0f ? 8 : 12, 64);
}

int UiPainter::SegmentCount(float wanted, int fewest, int most) const {
  // The cap shrinks with the detail but not below `fewest`, because std::clamp needs ordered
  // bounds: a `most` of 10 at detail 0.1 gives 1, which is raised to 2 or 3 for corners.
  int cap = std::max(fewest, static_cast<int>(static_cast<float>(most) * curveDetail_));
  return std::clamp(static_cast<int>(wanted * curveDetail_), fewest, cap);
}

void UiPainter::Outline(const Rect& r, float radius, bool ellipse, std::vector<Vector2>& out) const {
  if (ellipse)
    out = EllipsePath(r, EllipseSteps(r));
  else
    RoundedPath(r, radius, out);
}

void UiPainter::FillOffsetBand(const std::vector<Vector2>& outline, Vector2 offset, uint32_t color) {
  if (outline.size() < 3 || (color >> IM_COL32_A_SHIFT) == 0) return;
  FlatShapes flat(list_);
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto at = [&](Vector2 local) {
    Vector2 s = ToScreen(local);
    return ImVec2(s.x, s.y);
  };
  // For a square and an offset of (0, -8), the bottom edge gives a positive product and is drawn;
  // the sides give 0 and the top a negative one. Zero-length edges, left where arcs meet, also
  // give 0. On a convex outline the quads do not overlap, so a translucent shadow is not blended
  // twice.
  for (size_t i = 0; i < outline.size(); ++i) {
    Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    // Counter-clockwise: the outward normal of a -> b is (dy, -dx).
    if ((b.y - a.y) * offset.x - (b.x - a.x) * offset.y <= 0.0f) continue;
    list_->PrimReserve(6, 4);
    list_->PrimQuadUV(at(a), at(b), at(b + offset), at(a + offset), white, white, white, white, color);
  }
}

void UiPainter::FillEllipse(const Rect& r, uint32_t color) {
  FillPolygon(EllipsePath(r, EllipseSteps(r)), color);
}

void UiPainter::StrokeEllipse(const Rect& r, float width, uint32_t color) {
  std::vector<ImVec2> pts;
  for (Vector2 p : EllipsePath(r, EllipseSteps(r))) {
    Vector2 s = ToScreen(p);
    pts.emplace_back(s.x, s.y);
  }
  FlatShapes flat(list_, true);
  list_->AddPolyline(pts.data(), static_cast<int>(pts.size()), color, ImDrawFlags_Closed, width * scale_);
}

void UiPainter::FillPie(const Rect& r, float startDeg, float sweepDeg, bool round, uint32_t color) {
  if (std::fabs(sweepDeg) < 1e-3f) return;
  Vector2 c = r.center(), h = r.size() * 0.5f;
  auto edge = [&](float deg) {
    // 0 degrees is up; positive turns clockwise on the screen.
    float a = deg * Mathf::Deg2Rad;
    Vector2 d(std::sin(a), std::cos(a));
    if (round) return c + Vector2(d.x * h.x, d.y * h.y);
    // Stretches the direction until it meets the nearest side: with half sizes 50 and 20, 45
    // degrees gives a factor of about 28.3 and the offset (20, 20), on the top edge.
    float k = 1.0f / std::max(std::fabs(d.x) / std::max(h.x, 1e-6f), std::fabs(d.y) / std::max(h.y, 1e-6f));
    return c + d * k;
  };
  // One triangle for every 4 degrees at full detail, so a quarter turn takes 22.
  int steps = std::max(4, static_cast<int>(std::fabs(sweepDeg) / 4.0f * curveDetail_));
  // Triangles of a fan, without the anti-aliased fringe that would show seams between them.
  FlatShapes flat(list_);
  ImDrawListFlags flags = list_->Flags;
  list_->Flags &= ~ImDrawListFlags_AntiAliasedFill;
  Vector2 sc = ToScreen(c);
  Vector2 prev = ToScreen(edge(startDeg));
  for (int i = 1; i <= steps; ++i) {
    Vector2 next = ToScreen(edge(startDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(steps)));
    list_->AddTriangleFilled(ImVec2(sc.x, sc.y), ImVec2(prev.x, prev.y), ImVec2(next.x, next.y), color);
    prev = next;
  }
  list_->Flags = flags;
}

void UiPainter::Text(ImFont* font, float size, Vector2 localTopLeft, uint32_t color, const char* begin,
                     const char* end) {
  if ((color >> IM_COL32_A_SHIFT) == 0 || begin == end) return;
  Vector2 s = ToScreen(localTopLeft);
  // Only position and size follow the element, so text stays upright when the element is rotated.
  // Rounding to whole pixels keeps the glyphs sharp.
  list_->AddText(font, size * scale_, ImVec2(std::floor(s.x + 0.5f), std::floor(s.y + 0.5f)), color, begin,
                 end);
}

}  // namespace bf
