#include "platform/render/mesh.h"

#include <array>
#include <atomic>
#include <mutex>

namespace bf {

namespace {
// Atomic so that meshes constructed on different threads still get distinct ids; the first id is
// 1.
std::atomic<uint64_t> nextMeshId{1};

class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& m) : m_(m) {}
  uint32_t Vertex(Vector3 p, Vector3 n) {
    m_.vertices.push_back(p);
    m_.normals.push_back(n.normalized());
    return static_cast<uint32_t>(m_.vertices.size() - 1);
  }
  // Winds the triangle so that its face points along the vertices' normals.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = m_.vertices;
    const auto& n = m_.normals;
    // Swapping two corners flips the cross product. The summed normals decide, so callers may pass
    // corners in either direction, but the normals must already point outwards.
    Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Splits along the a-c diagonal, so the corners have to follow the outline; a crossed order
    // would give overlapping triangles.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat face from four corners in order around it.
  void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // The four Vertex calls may run in any order, yet each returned index still belongs to its own
    // corner. Corners are not shared with neighbouring faces, which keeps the edges hard.
    Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
  }
  // A flat disc facing `n` at height y, made of `seg` triangles.
  void Disc(float y, float r, int seg, Vector3 n) {
    uint32_t center = Vertex({0, y, 0}, n);
    uint32_t first = static_cast<uint32_t>(m_.vertices.size());
    // Adds seg + 1 rim points; the last repeats the first position, so `first + i + 1` needs no
    // wrap-around.
    for (int i = 0; i <= seg; ++i) Vertex(Ring(i, seg, r, y), n);
    for (int i = 0; i < seg; ++i) Triangle(center, first + i, first + i + 1);
  }
  static Vector3 Ring(int i, int seg, float r, float y) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(seg);
    return {std::cos(a) * r, y, std::sin(a) * r};
  }
  // Rings of a surface of revolution: profile points (radius, height) with their normals.
  void Lathe(const std::vector<std::pair<Vector2, Vector2>>& profile, int seg) {
    uint32_t first = static_cast<uint32_t>(m_.vertices.size());
    for (const auto& [p, n] : profile)
      for (int i = 0; i <= seg; ++i) {
        Vector3 dir = Ring(i, seg, 1.0f, 0.0f);
        Vertex({dir.x * p.x, p.y, dir.z * p.x}, {dir.x * n.x, n.y, dir.z * n.x});
      }
    // Each profile point makes a row of seg + 1 vertices. With 14 segments a row is 15 long, so
    // vertex 3 of row 1 is first + 18 and the one in the next row is first + 33.
    uint32_t row = static_cast<uint32_t>(seg + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
      for (uint32_t i = 0; i < static_cast<uint32_t>(seg); ++i) {
        uint32_t a = first + r * row + i;
        uint32_t b = a + row;
        // Degenerate triangles at the poles are harmless but skipped when possible.
        if (profile[r].first.x > 1e-6f) Triangle(a, a + 1, b + 1);
        // This triangle has its edge on the upper row and collapses when that row's radius is
        // zero, as at a cone's tip; the one above has its edge on the lower row.
        if (profile[r + 1].first.x > 1e-6f) Triangle(a, b + 1, b);
      }
  }

 private:
  Mesh& m_;
};

void BuildCube(MeshBuilder& b) {
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      // The other two axes follow cyclically: for axis 1 the normal is y, u runs along z and v
      // along x.
      Vector3 n, u, v;
      n[axis] = s;
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      Vector3 c = n * h;
      b.FlatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
}

void BuildSphereLike(MeshBuilder& b, int seg, float radius, float halfCylinder) {
  std::vector<std::pair<Vector2, Vector2>> profile;
  // At least 2 rings, so that rings / 2 below is never a zero divisor. With 14 segments there are
  // 7 rings and 3 steps per half, giving a sphere 7 rows and a capsule 8.
  int rings = std::max(2, seg / 2);
  for (int half = 0; half < 2; ++half)
    for (int r = 0; r <= rings / 2; ++r) {
      // From the bottom pole up to the equator, then the equator up to the top pole.
      float t = half == 0 ? static_cast<float>(r) / static_cast<float>(rings / 2) - 1.0f
                          : static_cast<float>(r) / static_cast<float>(rings / 2);
      float a = t * Mathf::PI * 0.5f;
      Vector2 n(std::cos(a), std::sin(a));
      // Pushes the halves apart by halfCylinder each way. A capsule keeps both equator rows, and
      // the band Lathe spans between them is its straight wall.
      float y = n.y * radius + (half == 0 ? -halfCylinder : halfCylinder);
      if (half == 1 && r == 0 && halfCylinder <= 0.0f) continue;  // equator once for a sphere
      profile.push_back({{n.x * radius, y}, n});
    }
  b.Lathe(profile, seg);
}

void BuildCylinder(MeshBuilder& b, int seg, float height) {
  float h = height * 0.5f;
  // The wall's end rows and the discs have separate vertices, because the same rim point needs a
  // sideways normal on one and a vertical normal on the other.
  b.Lathe({{{0.5f, -h}, {1, 0}}, {{0.5f, h}, {1, 0}}}, seg);
  b.Disc(h, 0.5f, seg, Vector3::up());
  b.Disc(-h, 0.5f, seg, Vector3::down());
}

void BuildCone(MeshBuilder& b, int seg) {
  // Perpendicular to the side, which runs from (0.5, -0.5) to (0, 0.5): (-0.5, 1) dot (1, 0.5) is
  // 0.
  Vector2 n = Vector2(1.0f, 0.5f).normalized();
  b.Lathe({{{0.5f, -0.5f}, n}, {{0.0f, 0.5f}, n}}, seg);
  b.Disc(-0.5f, 0.5f, seg, Vector3::down());
}

void BuildWedge(MeshBuilder& b) {
  const float h = 0.5f;
  // Bottom, back (the tall side at +z), slope, and the two triangular sides.
  b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, Vector3::down());
  b.FlatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, Vector3::forward());
  b.FlatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, Vector3(0, 1, -1).normalized());
  for (float s : {-h, h}) {
    Vector3 n(s > 0 ? 1.0f : -1.0f, 0, 0);
    b.Triangle(b.Vertex({s, -h, -h}, n), b.Vertex({s, -h, h}, n), b.Vertex({s, h, h}, n));
  }
}
}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}

// Stores centre and half size; an empty mesh gets default bounds. It does not mark the mesh
// changed.
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = {};
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (Vector3 v : vertices) lo = Vector3::Min(lo, v), hi = Vector3::Max(hi, v);
  bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // The cross product is left unnormalised, so its length is twice the triangle's area and large
    // faces weigh more in the average.
    normals[a] += n, normals[b] += n, normals[c] += n;
  }
  for (auto& n : normals) n = n.normalized();
  MarkChanged();
}

void Mesh::Append(const Mesh& other, const Matrix4x4& m, Color tint) {
  // Taken before any vertex is added: with 24 vertices present, index 5 of `other` becomes 29.
  uint32_t base = static_cast<uint32_t>(vertices.size());
  // Pads missing colours with white, so that the colours pushed below line up with their vertices.
  if (colors.size() < vertices.size()) colors.resize(vertices.size(), Color::white());
  Matrix4x4 normalMatrix = m.Inverse();
  for (size_t i = 0; i < other.vertices.size(); ++i) {
    vertices.push_back(m.MultiplyPoint3x4(other.vertices[i]));
    Vector3 n = i < other.normals.size() ? other.normals[i] : Vector3::up();
    // Normals go through the inverse transpose, so scaled shapes stay lit correctly.
    Vector3 t{normalMatrix.at(0, 0) * n.x + normalMatrix.at(1, 0) * n.y + normalMatrix.at(2, 0) * n.z,
              normalMatrix.at(0, 1) * n.x + normalMatrix.at(1, 1) * n.y + normalMatrix.at(2, 1) * n.z,
              normalMatrix.at(0, 2) * n.x + normalMatrix.at(1, 2) * n.y + normalMatrix.at(2, 2) * n.z};
    normals.push_back(t.normalized());
    Color c = i < other.colors.size() ? other.colors[i] : Color::white();
    colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  for (uint32_t idx : other.indices) indices.push_back(base + idx);
  // A mirroring placement turns faces inside out; wind them back.
  if (m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(2, 1) * m.at(1, 2)) -
          m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(2, 0) * m.at(1, 2)) +
          m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(2, 0) * m.at(1, 1)) <
      0.0f)
    for (size_t i = indices.size() - other.indices.size(); i + 2 < indices.size(); i += 3)
      std::swap(indices[i + 1], indices[i + 2]);
  RecalculateBounds();
  MarkChanged();
}

MeshPtr BuildPrimitive(PrimitiveType type, int segments) {
  auto mesh = std::make_shared<Mesh>();
  MeshBuilder b(*mesh);
  // Only the curved shapes use this count; the flat ones ignore it.
  int seg = std::max(3, segments);
  switch (type) {
    case PrimitiveType::Cube:
      BuildCube(b);
      break;
    case PrimitiveType::Sphere:
      BuildSphereLike(b, seg, 0.5f, 0.0f);
      break;
    case PrimitiveType::Capsule:
      // Radius 0.5 plus half a straight part of 0.5 reaches y = 1, hence a total height of 2.
      BuildSphereLike(b, seg, 0.5f, 0.5f);
      break;
    case PrimitiveType::Cylinder:
      BuildCylinder(b, seg, 2.0f);
      break;
    case PrimitiveType::Cone:
      BuildCone(b, seg);
      break;
    case PrimitiveType::Plane:
      b.FlatQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vector3::up());
      break;
    case PrimitiveType::Quad:
      b.FlatQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vector3::back());
      break;
    case PrimitiveType::Wedge:
      BuildWedge(b);
      break;
  }
  mesh->RecalculateBounds();
  return mesh;
}

namespace {
struct PrimitiveCache {
  std::mutex mutex;
  // Indexed by the enum's value, so a new primitive kind needs a larger size here, a longer loop
  // in LodOf and a matching entry in PrimitiveName.
  std::array<MeshPtr, 8> full, low;
};
PrimitiveCache& Primitives() {
  static PrimitiveCache cache;
  return cache;
}
}  // namespace

MeshPtr PrimitiveMesh(PrimitiveType type) {
  auto& c = Primitives();
  // Held during the build too, so two threads asking at once cannot each make their own mesh.
  std::lock_guard lock(c.mutex);
  auto& slot = c.full[static_cast<size_t>(type)];
  if (!slot) slot = BuildPrimitive(type, PRIMITIVE_SEGMENTS);
  return slot;
}

MeshPtr PrimitiveLodMesh(PrimitiveType type) {
  auto& c = Primitives();
  std::lock_guard lock(c.mutex);
  auto& slot = c.low[static_cast<size_t>(type)];
  if (!slot) slot = BuildPrimitive(type, LOD_SEGMENTS);
  return slot;
}

MeshPtr LodOf(const Mesh* mesh) {
  for (int t = 0; t < 8; ++t) {
    auto type = static_cast<PrimitiveType>(t);
    if (type == PrimitiveType::Cube || type == PrimitiveType::Plane || type == PrimitiveType::Quad ||
        type == PrimitiveType::Wedge)
      continue;
    // PrimitiveMesh has released the non-recursive mutex by the time PrimitiveLodMesh locks it.
    // The lookup builds any curved primitive not yet cached.
    if (PrimitiveMesh(type).get() == mesh) return PrimitiveLodMesh(type);
  }
  return nullptr;
}

const char* PrimitiveName(PrimitiveType type) {
  // Must stay in the enum's order.
  static constexpr const char* NAMES[] = {"Cube", "Sphere", "Capsule", "Cylinder",
                                          "Cone", "Plane",  "Quad",    "Wedge"};
  return NAMES[static_cast<int>(type)];
}

}  // namespace bf
