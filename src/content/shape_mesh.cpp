/*
 * Turns a primitive's kind and transform into triangles appended to a mesh. AppendShape picks a
 * generator, which describes a solid one unit across around the origin, and Emitter transforms
 * each point and normal and stores them. Because the solids have unit size, the scale in the
 * matrix is the finished size, which is what PrimitiveMatrix relies on.
 */
#include "content/shape_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bf::content {

namespace {

// Holds the target mesh by reference, so the mesh must outlive it. The inverse is computed once
// here and reused for each normal.
class Emitter {
 public:
  Emitter(TriangleMesh& mesh, const Matrix4x4& m) : mesh_(mesh), m_(m), normalM_(m.Inverse()) {}

  uint32_t Vertex(Vector3 p, Vector3 n) {
    mesh_.vertices.push_back(m_.MultiplyPoint3x4(p));
    // Normals go through the inverse transpose so scaled shapes keep correct lighting.
    Vector3 wn{normalM_.at(0, 0) * n.x + normalM_.at(1, 0) * n.y + normalM_.at(2, 0) * n.z,
               normalM_.at(0, 1) * n.x + normalM_.at(1, 1) * n.y + normalM_.at(2, 1) * n.z,
               normalM_.at(0, 2) * n.x + normalM_.at(1, 2) * n.y + normalM_.at(2, 2) * n.z};
    mesh_.normals.push_back(wn.normalized());
    // The index counts from the start of the whole mesh, not of this shape, which is why several
    // shapes can share one mesh.
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
  }
  // Emits a triangle wound counter-clockwise about its vertices' normals (right-handed).
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_.vertices;
    Vector3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    // The test uses transformed positions, so a mirroring scale, which reverses the winding, is
    // corrected too. Only the sign matters, so the summed normal needs no averaging.
    if (Vector3::Dot(Vector3::Cross(v[b] - v[a], v[c] - v[a]), n) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // A flat polygon (convex, counter-clockwise seen from outside in a right-handed view; the
  // winding is fixed against the normal below).
  void Face(std::initializer_list<Vector3> pts, Vector3 n) {
    std::vector<uint32_t> ids;
    for (Vector3 p : pts) ids.push_back(Vertex(p, n));
    // Fans out from the first point: four points give triangles 0-1-2 and 0-2-3. Each face has its
    // own vertices, which keeps the edges between faces sharp.
    for (size_t i = 1; i + 1 < ids.size(); ++i) Triangle(ids[0], ids[i], ids[i + 1]);
  }

 private:
  TriangleMesh& mesh_;
  Matrix4x4 m_;
  Matrix4x4 normalM_;
};

void Box(Emitter& e) {
  const float h = 0.5f;
  e.Face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
  e.Face({{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}}, {0, 0, -1});
  e.Face({{h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}}, {1, 0, 0});
  e.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}}, {-1, 0, 0});
  e.Face({{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}}, {0, 1, 0});
  e.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
}

// A wedge with its low edge at -z and full height at +z. The slope runs along (0, 1, 1), so its
// normal is (0, 1, -1) normalised.
void Ramp(Emitter& e) {
  const float h = 0.5f;
  Vector3 slope = Vector3(0, 1, -1).normalized();
  e.Face({{-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}}, slope);
  e.Face({{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}}, {0, 0, 1});
  e.Face({{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}}, {0, -1, 0});
  e.Face({{h, -h, -h}, {h, -h, h}, {h, h, h}}, {1, 0, 0});
  e.Face({{-h, -h, -h}, {-h, -h, h}, {-h, h, h}}, {-1, 0, 0});
}

// Cylinder (top radius 0.5) or cone (top radius 0) along y.
void Round(Emitter& e, int seg, float topRadius) {
  const float h = 0.5f;
  for (int i = 0; i < seg; ++i) {
    float a0 = 2 * Mathf::PI * i / seg, a1 = 2 * Mathf::PI * (i + 1) / seg;
    Vector3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
    Vector3 b0 = d0 * 0.5f + Vector3(0, -h, 0), b1 = d1 * 0.5f + Vector3(0, -h, 0);
    Vector3 t0 = d0 * topRadius + Vector3(0, h, 0), t1 = d1 * topRadius + Vector3(0, h, 0);
    // A cone's side goes in by 0.5 while rising 1, so its normal needs 0.5 upwards for each unit
    // outwards; for a cylinder this is 0.
    float slopeY = (0.5f - topRadius);
    Vector3 n0 = (d0 + Vector3(0, slopeY, 0)).normalized(), n1 = (d1 + Vector3(0, slopeY, 0)).normalized();
    uint32_t ib0 = e.Vertex(b0, n0), ib1 = e.Vertex(b1, n1), it0 = e.Vertex(t0, n0), it1 = e.Vertex(t1, n1);
    e.Triangle(ib0, it1, ib1);
    // At a cone's tip t0 and t1 coincide, so this second triangle, and the top cap below, would
    // have no area.
    if (topRadius > 0) e.Triangle(ib0, it0, it1);
    e.Face({Vector3(0, -h, 0), b1, b0}, {0, -1, 0});
    if (topRadius > 0) e.Face({Vector3(0, h, 0), t0, t1}, {0, 1, 0});
  }
}

Vector3 SpherePoint(float lat, float lon) {
  return {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
}

void Sphere(Emitter& e, int seg) {
  // Half as many rings as slices, but at least 4: 12 segments give 6 rings, and 6 segments give 4
  // instead of 3.
  int rings = std::max(4, seg / 2);
  for (int r = 0; r < rings; ++r) {
    float la0 = -Mathf::PI / 2 + Mathf::PI * r / rings, la1 = -Mathf::PI / 2 + Mathf::PI * (r + 1) / rings;
    for (int i = 0; i < seg; ++i) {
      float lo0 = 2 * Mathf::PI * i / seg, lo1 = 2 * Mathf::PI * (i + 1) / seg;
      Vector3 p00 = SpherePoint(la0, lo0), p01 = SpherePoint(la0, lo1), p10 = SpherePoint(la1, lo0),
              p11 = SpherePoint(la1, lo1);
      // On a sphere around the origin the unit direction is also the normal, so neighbouring
      // patches agree along their edges and shade smoothly.
      uint32_t a = e.Vertex(p00 * 0.5f, p00), b = e.Vertex(p01 * 0.5f, p01), c = e.Vertex(p10 * 0.5f, p10),
               d = e.Vertex(p11 * 0.5f, p11);
      // The rings at the poles collapse to a point: one triangle per slice there.
      if (r != rings - 1) e.Triangle(a, d, c);
      if (r != 0) e.Triangle(a, b, d);
    }
  }
}

}  // namespace

// Adds to whatever the mesh already holds and never clears it. Fewer than 6 segments are raised to
// 6; boxes and ramps ignore the count. A capsule is a stretched sphere here, so a tall one comes
// out as an ellipsoid without straight sides.
void AppendShape(TriangleMesh& mesh, ShapeKind kind, const Matrix4x4& transform, int segments) {
  Emitter e(mesh, transform);
  segments = std::max(6, segments);
  switch (kind) {
    case ShapeKind::Box:
      Box(e);
      break;
    case ShapeKind::Ramp:
      Ramp(e);
      break;
    case ShapeKind::Cylinder:
      Round(e, segments, 0.5f);
      break;
    case ShapeKind::Cone:
      Round(e, segments, 0.0f);
      break;
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
      Sphere(e, segments);
      break;
  }
}

// Scales first, then rotates, then moves, so size is measured along the shape's own axes. A box of
// size 1.2 in y centred at 0.6 covers y 0 to 1.2.
Matrix4x4 PrimitiveMatrix(const MapPrimitive& p) {
  return Matrix4x4::TRS(p.position, Quaternion::Euler(p.rotation), p.size);
}

}  // namespace bf::content
