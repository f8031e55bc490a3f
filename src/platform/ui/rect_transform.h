// The rectangle of an interface element inside its parent's: anchors (fractions of the parent),
// a pivot (fraction of itself), the pivot's position from the anchors and the size beyond the
// anchors' span. The object's transform adds scale and rotation around the pivot. The canvas
// lays everything out once a frame (or on demand) and caches the result here.
#pragma once

#include "platform/core/component.h"
#include "platform/render/geometry.h"
#include "platform/ui/affine2d.h"

namespace bf {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Anchors at both corners of the parent with no offsets: fills the parent.
  void Stretch();
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min, anchorMax = max; }
  // Places a fixed-size element at an anchor point of its parent (pivot at the same point).
  void Place(Vector2 anchor, Vector2 position, Vector2 size);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Results of the last layout. `rect` is relative to the pivot, in the element's own units.
  Rect rect() const { return rect_; }
  const Affine2D& localToCanvas() const { return localToCanvas_; }
  Canvas* canvas() const { return canvas_; }
  // Corners in screen pixels (origin bottom-left): bottom-left, top-left, top-right, bottom-right.
  void GetScreenCorners(Vector2 out[4]) const;
  // The axis-aligned screen rectangle around the corners.
  Rect screenRect() const;
  // The same from the last layout, without asking for one.
  Rect laidOutScreenRect() const;
  Vector2 screenCenter() const { return screenRect().center(); }
  bool ContainsScreenPoint(Vector2 screen) const;
  // A screen point in the element's own space (relative to its pivot).
  Vector2 ScreenToLocal(Vector2 screen) const;
  // Set by the canvas during layout.
  void SetLayout(const Rect& rect, const Affine2D& localToCanvas, Canvas* canvas, float scaleFactor);
  float scaleFactor() const { return scaleFactor_; }
  bool laidOut() const { return canvas_ != nullptr; }

 private:
  Rect rect_;
  Affine2D localToCanvas_;
  Canvas* canvas_ = nullptr;
  float scaleFactor_ = 1.0f;
};

}  // namespace bf
