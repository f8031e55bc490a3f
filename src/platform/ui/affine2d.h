// A 2D affine map (rotation, scale, translation) between interface spaces.
#pragma once

#include "platform/core/math.h"

namespace bf {

struct Affine2D {
  // | a c tx |
  // | b d ty |
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2D Inverse() const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // The x and y axes of a rotation as seen on the screen plane.
  static Affine2D Rotation(const Quaternion& q) {
    Vector3 x = q * Vector3::right(), y = q * Vector3::up();
    return {x.x, x.y, y.x, y.y, 0, 0};
  }
  // How much lengths grow (for line widths and text sizes).
  float UniformScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

}  // namespace bf
