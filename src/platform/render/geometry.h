// Rays from the camera and rectangles on the screen or in the interface.
#pragma once

#include "platform/core/math.h"

namespace bf {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  // As the direction has unit length, `distance` is in the same units as the origin.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // All four edges count as inside. With a negative width or height no point is.
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // Strict comparisons: rectangles spanning x 0 to 10 and 10 to 20 only touch and do not overlap,
  // though both contain a point at x = 10.
  bool Overlaps(const Rect& o) const { return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y; }
  // Compares the floats exactly, without a tolerance.
  bool operator==(const Rect&) const = default;
};

}  // namespace bf
