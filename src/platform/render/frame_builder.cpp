/*
 * Turns the enabled components of the current device into one RenderFrame for one camera. Build
 * copies the camera and quality settings first, because the collecting steps read the matrices,
 * eye position and viewport back from the frame. Lights are then ranked by distance, meshes are
 * culled, sorted and grouped into instanced batches, and particles, trails, lines and shadows
 * become plain triangles in world space. The component lists are only read; what lasts between
 * frames is the scratch item list and the cache of coarse meshes.
 */
#include "platform/render/frame_builder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_quality.h"
#include "platform/render/trail_renderer.h"

namespace bf {

uint32_t PackColor(const Color& c) {
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 128. Red goes into the lowest byte, so on a
  // little-endian machine the bytes lie in memory as r, g, b, a, the order the vertex attributes
  // read.
  auto b = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void RenderFrame::Clear() {
  pointLights.clear();
  instances.clear();
  batches.clear();
  shadows.clear();
  alphaSprites.clear();
  additiveSprites.clear();
  drawnRenderers = culledRenderers = 0;
  triangles = 0;
}

namespace {
using Planes = std::array<std::array<float, 4>, 6>;

// Each plane is the matrix's last row plus or minus one of the first three, so points inside the
// view give positive values. Dividing by the normal's length turns those values into world
// distances, which SphereVisible needs to compare them with a radius.
Planes FrustumPlanes(const Matrix4x4& m) {
  Planes p;
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 2; ++s) {
      float sign = s == 0 ? 1.0f : -1.0f;
      auto& plane = p[static_cast<size_t>(i * 2 + s)];
      for (int c = 0; c < 4; ++c) plane[static_cast<size_t>(c)] = m.at(3, c) + sign * m.at(i, c);
      float len = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      for (float& v : plane) v /= len > 0 ? len : 1.0f;
    }
  return p;
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner of the view may
// pass although it is out of sight, which costs a draw but never drops a visible object.
bool SphereVisible(const Planes& planes, Vector3 c, float r) {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

void Put(SpriteVertex& v, Vector3 p, float u, float w, float shape, uint32_t color) {
  v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
  v.uv[0] = u, v.uv[1] = w;
  v.shape = shape;
  v.color = color;
}

// Two triangles a-b-c, a-c-d with the corner texture coordinates.
void Quad(std::vector<SpriteVertex>& out, const std::array<Vector3, 4>& q, const std::array<uint32_t, 4>& col,
          float shape, bool ribbon) {
  // Corners run 0-1-2-3 around the quad. A ribbon gets 0.5 for both coordinates at each corner,
  // the centre of the sprite, so it has no round falloff.
  static constexpr float U[4] = {0, 1, 1, 0}, V[4] = {0, 0, 1, 1};
  static constexpr int ORDER[6] = {0, 1, 2, 0, 2, 3};
  size_t at = out.size();
  out.resize(at + 6);
  for (int i = 0; i < 6; ++i) {
    int k = ORDER[i];
    Put(out[at + static_cast<size_t>(i)], q[static_cast<size_t>(k)], ribbon ? 0.5f : U[k],
        ribbon ? 0.5f : V[k], shape, col[static_cast<size_t>(k)]);
  }
}

// A strip through the points facing the camera; width and colour by position along it (0..1).
template <class WidthAt, class ColorAt>
void Ribbon(std::vector<SpriteVertex>& out, const std::vector<Vector3>& pts, Vector3 eye, WidthAt widthAt,
            ColorAt colorAt) {
  // A single point has no direction, and the division by size - 1 below needs at least two.
  if (pts.size() < 2) return;
  auto side = [&](size_t i) {
    // The direction at a point runs from its previous to its next neighbour; at either end the
    // point itself stands in for the missing one.
    Vector3 d = pts[std::min(i + 1, pts.size() - 1)] - pts[i > 0 ? i - 1 : 0];
    // Perpendicular to both the strip and the line to the eye, which turns the flat strip towards
    // the camera.
    Vector3 s = Vector3::Cross(d, eye - pts[i]).normalized();
    float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    return s * (widthAt(t) * 0.5f);
  };
  Vector3 prevSide = side(0);
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vector3 nextSide = side(i + 1);
    float t0 = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    float t1 = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
    uint32_t c0 = PackColor(colorAt(t0)), c1 = PackColor(colorAt(t1));
    Quad(out, {pts[i] - prevSide, pts[i] + prevSide, pts[i + 1] + nextSide, pts[i + 1] - nextSide},
         {c0, c0, c1, c1}, 0.0f, true);
    // The next piece starts on the edge where this one ended, so no gap opens at bends.
    prevSide = nextSide;
  }
}

bool SeenBy(const Camera& cam, const Component& c) {
  // A layer is drawn when its bit is set in the mask: layer 3 needs bit value 8.
  return (cam.cullingMask & (1 << c.gameObject()->layer())) != 0;
}
}  // namespace

void FrameBuilder::Build(const Camera& camera, RenderFrame& out) {
  out.Clear();
  out.view = camera.viewMatrix();
  out.projection = camera.projectionMatrix();
  out.cameraPosition = camera.transform()->position();
  out.viewport = camera.pixelRect();
  out.clear = camera.clearFlags;
  out.background = camera.backgroundColor;
  out.settings = RenderSettings::current();
  out.pixelLighting = RenderQuality::Current().settings().pixelLighting;
  CollectLights(camera, out);
  CollectMeshes(camera, out);
  CollectSprites(camera, out);
}

void FrameBuilder::CollectLights(const Camera& camera, RenderFrame& out) {
  bool sun = false;
  std::vector<std::pair<float, FrameLight>> points;
  for (Light* l : ComponentList<Light>::Current().items()) {
    Color c = l->color * l->intensity;
    // The first directional light in the list is the sun; further ones are left out.
    if (l->type == LightType::Directional && !sun) {
      sun = true;
      // Negated so that the vector points towards the sun, as the shader's dot product with the
      // normal expects.
      out.sunDirection = -l->transform()->forward();
      out.sunColor = c;
    } else if (l->type == LightType::Point) {
      Vector3 p = l->transform()->position();
      points.push_back({Vector3::Distance(p, camera.transform()->position()), FrameLight{p, l->range, c}});
    }
  }
  if (!sun) out.sunColor = Color{0.6f, 0.6f, 0.6f, 1};
  std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // The quality level can lower the number of lights but not raise it past the fixed limit. The
  // list is sorted by now, so the nearest ones stay.
  size_t most = std::min<size_t>(MAX_POINT_LIGHTS,
                                 static_cast<size_t>(RenderQuality::Current().settings().pointLights));
  for (size_t i = 0; i < points.size() && i < most; ++i) out.pointLights.push_back(points[i].second);
}

void FrameBuilder::CollectMeshes(const Camera& camera, RenderFrame& out) {
  Planes planes = FrustumPlanes(out.projection * out.view);
  items_.clear();
  const RenderQuality& quality = RenderQuality::Current();
  const float detailDistance = quality.settings().detailDistance;
  // A sphere of radius r at distance d spans r / d * pixelsPerUnit pixels of the 3D view.
  const float pixelsPerUnit =
      std::fabs(out.projection.at(1, 1)) * out.viewport.height * 0.5f * quality.renderScale();
  const float smallest = camera.orthographic ? 0.0f : quality.settings().smallestPixels;
  for (MeshRenderer* r : ComponentList<MeshRenderer>::Current().items()) {
    if (r->batched || !r->visible || !r->mesh || !SeenBy(camera, *r)) continue;
    Matrix4x4 model = r->transform()->localToWorldMatrix();
    const Bounds& b = r->mesh->bounds;
    // The longest matrix column is the largest axis scale. Using it for the whole radius keeps the
    // sphere around the mesh when the object is stretched unevenly.
    float scale = std::max({Vector3(model.at(0, 0), model.at(1, 0), model.at(2, 0)).magnitude(),
                            Vector3(model.at(0, 1), model.at(1, 1), model.at(2, 1)).magnitude(),
                            Vector3(model.at(0, 2), model.at(1, 2), model.at(2, 2)).magnitude()});
    if (!SphereVisible(planes, model.MultiplyPoint3x4(b.center), b.extents.magnitude() * scale)) {
      ++out.culledRenderers;
      continue;
    }
    float distanceSq = (model.MultiplyPoint3x4(b.center) - out.cameraPosition).sqrMagnitude();
    float radius = b.extents.magnitude() * scale;
    // The same test as size in pixels below the limit, multiplied out by the distance so that an
    // object at the camera causes no division by zero. With radius 0.5, 600 pixels per unit and
    // distance 200, the size is 1.5 pixels.
    if (smallest > 0.0f && radius * pixelsPerUnit < smallest * std::sqrt(distanceSq)) {
      ++out.culledRenderers;
      continue;
    }
    bool transparent = r->material.transparent || r->material.color.a < 0.999f;
    const MeshPtr* mesh = &r->mesh;
    // Large objects keep their full mesh for longer: at a detail distance of 20, one scaled by 3
    // changes at 60 units, and one scaled below 1 still at 20.
    float far = detailDistance * std::max(1.0f, scale);
    if (distanceSq > far * far)
      if (const MeshPtr* lod = Lod(r->mesh)) mesh = lod;
    items_.push_back({mesh, transparent, r, model});
  }
  // Solid items come before transparent ones, since the renderer draws the sky between the two
  // groups. Within a group, sorting by mesh address puts equal meshes side by side, so that they
  // can share a batch.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return a.transparent != b.transparent ? b.transparent : a.mesh->get() < b.mesh->get();
  });
  out.instances.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    // A new batch starts where the mesh or the transparency changes. Items A, A, B give A with
    // first instance 0 and count 2, then B with first instance 2 and count 1.
    if (out.batches.empty() || out.batches.back().mesh != *it.mesh ||
        out.batches.back().transparent != it.transparent)
      out.batches.push_back({*it.mesh, it.transparent, i, 0});
    ++out.batches.back().instanceCount;
    // Instances use the same index as the sorted items, which is what makes each batch a
    // contiguous range.
    InstanceData& d = out.instances[i];
    std::copy(std::begin(it.model.m), std::end(it.model.m), d.model);
    const Material& m = it.renderer->material;
    d.color[0] = m.color.r, d.color[1] = m.color.g, d.color[2] = m.color.b, d.color[3] = m.color.a;
    d.params[0] = m.rim, d.params[1] = m.emission, d.params[2] = d.params[3] = 0.0f;
    out.triangles += (*it.mesh)->triangleCount();
  }
  out.drawnRenderers = static_cast<int>(items_.size());
}

const MeshPtr* FrameBuilder::Lod(const MeshPtr& mesh) {
  auto it = lods_.find(mesh.get());
  // A mesh without a coarse version is stored as null, so LodOf is asked once per mesh. The
  // returned pointer stays good while more entries are added, because unordered_map does not move
  // its elements.
  if (it == lods_.end()) it = lods_.emplace(mesh.get(), LodOf(mesh.get())).first;
  return it->second ? &it->second : nullptr;
}

void FrameBuilder::CollectSprites(const Camera& camera, RenderFrame& out) {
  Quaternion rot = camera.transform()->rotation();
  // Particles are spanned by the camera's own right and up axes, so they all lie parallel to the
  // picture.
  Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
  Vector3 eye = out.cameraPosition;
  for (ParticleSystem* ps : ComponentList<ParticleSystem>::Current().items()) {
    if (!SeenBy(camera, *ps)) continue;
    auto& dst = ps->additive ? out.additiveSprites : out.alphaSprites;
    for (const auto& p : ps->particles()) {
      Vector3 c = ps->WorldPosition(p);
      float h = ps->SizeOf(p) * 0.5f;
      uint32_t col = PackColor(ps->ColorOf(p));
      Vector3 r = right * h, u = up * h;
      Quad(dst, {c - r - u, c + r - u, c + r + u, c - r + u}, {col, col, col, col}, 1.0f, false);
    }
  }
  std::vector<Vector3> pts;
  for (TrailRenderer* t : ComponentList<TrailRenderer>::Current().items()) {
    if (!SeenBy(camera, *t) || t->points().empty()) continue;
    pts.clear();
    for (auto it = t->points().rbegin(); it != t->points().rend(); ++it) pts.push_back(it->position);
    // The points were copied last to first, and the live position goes in front of them. Position
    // 0, with the start width and colour, therefore lies at the object while it emits.
    if (t->emitting) pts.insert(pts.begin(), t->transform()->position());
    auto& dst = t->additive ? out.additiveSprites : out.alphaSprites;
    Ribbon(
        dst, pts, eye, [t](float k) { return Mathf::Lerp(t->startWidth, t->endWidth, k); },
        [t](float k) { return Color::Lerp(t->startColor, t->endColor, k); });
  }
  for (LineRenderer* l : ComponentList<LineRenderer>::Current().items()) {
    if (!SeenBy(camera, *l)) continue;
    auto& dst = l->additive ? out.additiveSprites : out.alphaSprites;
    Ribbon(
        dst, l->WorldPositions(), eye, [l](float k) { return Mathf::Lerp(l->startWidth, l->endWidth, k); },
        [l](float k) { return Color::Lerp(l->startColor, l->endColor, k); });
  }
  // Shadows must stay the last step here, as this leaves the method.
  if (!RenderQuality::Current().settings().blobShadows) return;
  for (BlobShadow* s : ComponentList<BlobShadow>::Current().items()) {
    BlobShadow::Placement p;
    if (!SeenBy(camera, *s) || !s->Place(p)) continue;
    Vector3 a = Vector3::Cross(p.normal, Vector3::forward());
    // When the normal runs along the forward axis, the first cross product is almost zero and
    // gives no usable direction.
    if (a.sqrMagnitude() < 1e-4f) a = Vector3::Cross(p.normal, Vector3::right());
    a = a.normalized() * p.radius;
    Vector3 b = Vector3::Cross(p.normal, a).normalized() * p.radius;
    // Lifted slightly along the normal so that the disc does not flicker against the ground it
    // lies on.
    Vector3 c = p.point + p.normal * 0.03f;
    uint32_t col = PackColor({0.05f, 0.05f, 0.12f, p.alpha});
    Quad(out.shadows, {c - a - b, c + a - b, c + a + b, c - a + b}, {col, col, col, col}, 2.0f, false);
  }
}

}  // namespace bf
