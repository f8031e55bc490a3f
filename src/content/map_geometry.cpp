/*
 * Finds where rays cross map primitives and builds point and bounds queries on that. IntersectRay
 * moves the ray into the primitive's local frame, then clips it against planes for boxes and ramps
 * or solves a quadratic for round shapes. Contains and DistanceBelow cast vertical rays through
 * it, and InsideSolid asks Contains about each solid in turn.
 */
#include "content/map_geometry.h"

#include <algorithm>
#include <cmath>

namespace bf::content {

namespace {

struct Plane {
  Vector3 n;
  float d;  // inside where dot(n, p) <= d
};

// Clips a ray against a convex solid given by its planes.
std::optional<RayInterval> ClipConvex(const Plane* planes, int count, Vector3 o, Vector3 dir) {
  // The ray is inside while t lies between the last plane entered and the first one left. For a
  // box of size 2 with a ray from (0, 5, 0) straight down, the top plane gives enter = 4 and the
  // bottom plane exit = 6.
  float enter = -Mathf::Infinity, exit = Mathf::Infinity;
  for (int i = 0; i < count; ++i) {
    float denom = Vector3::Dot(planes[i].n, dir);
    float dist = planes[i].d - Vector3::Dot(planes[i].n, o);
    // A ray parallel to a plane never crosses it, so the division is skipped: the ray misses if it
    // starts outside that plane, otherwise the plane sets no limit.
    if (std::fabs(denom) < 1e-9f) {
      if (dist < 0) return std::nullopt;
      continue;
    }
    float t = dist / denom;
    if (denom < 0)
      enter = std::max(enter, t);
    else
      exit = std::min(exit, t);
    if (enter > exit) return std::nullopt;
  }
  // A negative exit means the solid lies wholly behind the origin. An origin inside the solid
  // gives a negative enter, which is raised to 0.
  if (exit < 0) return std::nullopt;
  return RayInterval{std::max(enter, 0.0f), exit};
}

// Writes six planes in local space, so `out` needs room for six. Box and ramp share five of them
// and differ in the last, the flat top or the slope.
int SolidPlanes(const MapPrimitive& s, Plane* out) {
  Vector3 h = s.size * 0.5f;
  out[0] = {{1, 0, 0}, h.x};
  out[1] = {{-1, 0, 0}, h.x};
  out[2] = {{0, -1, 0}, h.y};
  out[3] = {{0, 0, 1}, h.z};
  out[4] = {{0, 0, -1}, h.z};
  if (s.kind != ShapeKind::Ramp) {
    out[5] = {{0, 1, 0}, h.y};
    return 6;
  }
  // Slope from the bottom front edge (y=-h.y, z=-h.z) to the top back edge (y=h.y, z=h.z).
  Vector3 n = Vector3(0, 2 * h.z, -2 * h.y).normalized();
  out[5] = {n, Vector3::Dot(n, Vector3(0, -h.y, -h.z))};
  return 6;
}

// Ellipsoid (sphere) or elliptic cylinder along local y.
std::optional<RayInterval> IntersectRound(const MapPrimitive& s, Vector3 o, Vector3 dir, bool cylinder) {
  Vector3 h = s.size * 0.5f;
  // Dividing by the half extents turns the shape into a unit sphere or circle, so each extent must
  // be above zero. A cylinder drops y here and is bounded by its caps further down.
  Vector3 so = {o.x / h.x, cylinder ? 0 : o.y / h.y, o.z / h.z};
  Vector3 sd = {dir.x / h.x, cylinder ? 0 : dir.y / h.y, dir.z / h.z};
  float a = Vector3::Dot(sd, sd), b = 2 * Vector3::Dot(so, sd), c = Vector3::Dot(so, so) - 1;
  float enter = -Mathf::Infinity, exit = Mathf::Infinity;
  // The scaled direction vanishes when a ray runs along a cylinder's axis. It then stays inside
  // the circle or outside it for its whole length, and the caps alone set the interval.
  if (a < 1e-12f) {
    if (c > 0) return std::nullopt;
  } else {
    float disc = b * b - 4 * a * c;
    if (disc < 0) return std::nullopt;
    float r = std::sqrt(disc);
    enter = (-b - r) / (2 * a);
    exit = (-b + r) / (2 * a);
  }
  if (cylinder) {
    Plane caps[2] = {{{0, 1, 0}, h.y}, {{0, -1, 0}, h.y}};
    auto slab = ClipConvex(caps, 2, o, dir);
    if (!slab) return std::nullopt;
    enter = std::max(enter, slab->enter);
    exit = std::min(exit, slab->exit);
  }
  if (enter > exit || exit < 0) return std::nullopt;
  return RayInterval{std::max(enter, 0.0f), exit};
}

// Rotation and translation keep lengths, so t found in local space holds for the world ray as
// well.
void ToLocal(const MapPrimitive& s, Vector3& o, Vector3& dir) {
  Quaternion inv = Quaternion::Euler(s.rotation).Inverse();
  o = inv * (o - s.position);
  dir = inv * dir;
}

}  // namespace

std::optional<RayInterval> IntersectRay(const MapPrimitive& solid, Vector3 origin, Vector3 dir) {
  ToLocal(solid, origin, dir);
  switch (solid.kind) {
    case ShapeKind::Box:
    case ShapeKind::Ramp: {
      Plane planes[6];
      int n = SolidPlanes(solid, planes);
      return ClipConvex(planes, n, origin, dir);
    }
    case ShapeKind::Sphere:
      return IntersectRound(solid, origin, dir, false);
    case ShapeKind::Cylinder:
    // Capsules and cones are tested as the full elliptic cylinder of their size.
    case ShapeKind::Capsule:
    case ShapeKind::Cone:
      return IntersectRound(solid, origin, dir, true);
  }
  return std::nullopt;
}

bool Contains(const MapPrimitive& solid, Vector3 point) {
  // A zero-length step along any axis from inside yields an interval that starts at 0.
  auto hit = IntersectRay(solid, point, Vector3::up());
  if (!hit || hit->enter > 0.0f) return false;
  auto down = IntersectRay(solid, point, Vector3::down());
  // Both rays must have some way to go before leaving, so a point resting exactly on a box's top
  // face has an upward exit of 0 and doesn't count as inside.
  return down && down->enter <= 0.0f && hit->exit > 1e-4f && down->exit > 1e-4f;
}

// Keeps a reference to `solids`, so the vector must outlive the query. Bounds use half the size
// diagonal as a radius, which covers any rotation: size (2, 4, 4) gives 3. Primitives without
// collision count here too.
MapGeometryQuery::MapGeometryQuery(const std::vector<MapPrimitive>& solids) : solids_(solids) {
  min_ = Vector3(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
  max_ = min_ * -1.0f;
  for (const auto& s : solids) {
    float r = s.size.magnitude() * 0.5f;
    min_ = Vector3::Min(min_, s.position - Vector3(r, r, r));
    max_ = Vector3::Max(max_, s.position + Vector3(r, r, r));
  }
  if (solids.empty()) min_ = max_ = Vector3::zero();
}

std::optional<float> MapGeometryQuery::DistanceBelow(Vector3 from, float maxDistance) const {
  std::optional<float> best;
  for (const auto& s : solids_) {
    if (!s.solid) continue;
    auto hit = IntersectRay(s, from, Vector3::down());
    // A start point inside a solid has enter = 0, so the distance is 0.
    if (hit && hit->enter <= maxDistance && (!best || hit->enter < *best)) best = hit->enter;
  }
  return best;
}

bool MapGeometryQuery::InsideSolid(Vector3 point) const {
  for (const auto& s : solids_)
    if (s.solid && Contains(s, point)) return true;
  return false;
}

}  // namespace bf::content
