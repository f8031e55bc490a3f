// Vectors, quaternions, colours and scalar helpers used everywhere in the game.
// Conventions: Y is up, Z is forward, X is right (left-handed); Euler angles are degrees,
// applied Z, then X, then Y.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace bf {

// Supplies the value types the rest of the game computes with: scalar helpers, vectors,
// quaternions, colours and matrices, all held in plain floats with no shared state. The scalar
// helpers come first because the later types lean on them, chiefly on Clamp01, which keeps the
// Lerp of vectors and colours between its end points. Small cases build larger ones: Repeat feeds
// PingPong and DeltaAngle, and DeltaAngle feeds the angle versions of Lerp and MoveTowards.
// Degenerate input such as a zero-length vector mostly gets a fixed fallback result instead of a
// division by zero.
struct Mathf {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1e-6f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // A NaN passes through unchanged, because both comparisons are false for it; callers that need a
  // finite result must check for that themselves.
  static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Equal ends would divide by zero, so they give 0. The ends may run downwards: InverseLerp(10,
  // 0, 2.5) is -7.5 / -10 = 0.75.
  static float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
  // Zero counts as positive, so the result is 1 or -1 and never 0.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
  // Uses floor rather than fmod so that negative input wraps upwards: Repeat(-30, 360) has floor
  // -1 and gives 330. The length must be positive; zero yields NaN.
  static float Repeat(float t, float length) {
    // The clamp absorbs rounding error. A tiny negative t can round up to exactly `length`, so the
    // upper end is a possible result.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // Folds a sawtooth of twice the length into a triangle wave: PingPong(5, 3) wraps 5 within 6,
  // then gives 3 - |5 - 3| = 1.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  // Shortest signed difference from `current` to `target`, in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it wraps to 340 and the
    // next line turns it into -20.
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
  }
  // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself stops the value from overshooting and oscillating around it, and
    // makes an exact comparison with the target work on arrival.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach the caller's own target value comes back, whatever turn it lies in. Otherwise
    // the step follows the shorter way round and may leave 0 to 360: from 350 towards 10 by 5
    // gives 355, and repeated steps can pass 360.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ has zero slope at both ends, so motion starts and stops gently: t = 0.25
    // becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = Infinity);
  // The tolerance grows with the larger operand but never drops below 8e-6, which rules up to a
  // magnitude of 8. At 1000 it is about 0.001. Two equal infinities compare false, since their
  // difference is NaN.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  // nearbyint follows the current rounding mode; by default halves go to the even neighbour, so
  // 2.5 gives 2 and 3.5 gives 4. The value must fit an int, as the cast is undefined beyond that.
  static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
  // The floor comes before the cast because a cast alone truncates towards zero: -1.5 must give
  // -2, not -1.
  static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
  static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
};

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator-() const { return {-x, -y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Compares components exactly, with no tolerance, so results of arithmetic that should be equal
  // may differ.
  bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
  float sqrMagnitude() const { return x * x + y * y; }
  // Vectors of length 1e-5 or less give zero instead of a direction made of rounding noise, so
  // callers cannot count on a unit result.
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    // Comparing squares avoids a square root when the vector is already short enough. The limit
    // must not be negative, because squaring loses its sign.
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
  }
};
inline Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  Vector3& operator/=(float s) { return *this = *this / s; }
  bool operator==(const Vector3&) const = default;
  // Indices are not checked: anything other than 0 or 1 reaches z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  // One NaN or infinite component is enough to make this false.
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of arguments sets the sign: Cross(right, up) is forward, and swapping them gives
  // back.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // The zero test matters when maxDelta is negative: the first test then fails even at the
    // target, and the step below would divide by zero.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
  }
  // Dividing by Dot(n, n) means n need not have unit length. An n shorter than about 1e-6 gives
  // zero, so ProjectOnPlane then returns v unchanged.
  static Vector3 Project(Vector3 v, Vector3 n) {
    float d = Dot(n, n);
    return d < 1e-12f ? zero() : n * (Dot(v, n) / d);
  }
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
  // Expects n to have unit length, since nothing divides by its length. For example (1, -1, 0)
  // against (0, 1, 0) has dot product -1 and becomes (1, 1, 0).
  static Vector3 Reflect(Vector3 v, Vector3 n) { return v - n * (2.0f * Dot(v, n)); }
  // Unsigned angle in degrees between two directions.
  static float Angle(Vector3 a, Vector3 b);
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  // Works on each component separately, so the result can be a corner that is neither input;
  // together with Max it grows a bounding box.
  static Vector3 Min(Vector3 a, Vector3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
  }
  static Vector3 Max(Vector3 a, Vector3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  }
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime);
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // A quaternion and its negation describe the same rotation yet compare unequal here.
  bool operator==(const Quaternion&) const = default;

  // The Hamilton product, which is not commutative: swapping the operands generally gives a
  // different rotation.
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const;

  Quaternion normalized() const;
  // Negating the vector part reverses the rotation; normalizing afterwards covers input that has
  // drifted from unit length.
  Quaternion Inverse() const { return Quaternion{-x, -y, -z, w}.normalized(); }
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  bool IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
  }

  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // For unit quaternions an absolute value near 1 means nearly the same rotation; a negative sign
  // means the two lie in opposite halves of the sphere.
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  // Scales alpha along with the colour channels and clamps nothing, so results may leave 0 to 1.
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static Color Lerp(const Color& a, const Color& b, float t) {
    // Adds a times -1 because Color has no subtraction operator; alpha is blended like the other
    // channels.
    return a + (b + a * -1.0f) * Mathf::Clamp01(t);
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  // 0xRRGGBB, opaque.
  static constexpr Color FromRGB(uint32_t rgb) {
    // The masks drop anything above the low 24 bits. 0xFF8000 gives 1, 128 / 255 (about 0.502) and
    // 0.
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
  }
};

// Column-major 4x4 matrix for transforms and projections.
struct Matrix4x4 {
  // Starts as the identity. Each run of four floats is one column, so in the usual column-vector
  // layout a translation sits in m[12] to m[14].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 identity() { return {}; }
  // Row 1 of column 3 is m[3 * 4 + 1], or m[13]. Both indices must be 0 to 3; they are not
  // checked.
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
  static Matrix4x4 TRS(Vector3 pos, const Quaternion& rot, Vector3 scale);
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
};

}  // namespace bf
