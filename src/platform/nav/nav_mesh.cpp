/*
 * Builds a walkable mesh from triangles and answers path, ray, nearest-point and random-point
 * queries on it. Build plans a voxel grid, runs Recast on one square tile at a time, collects the
 * tiles in one Detour mesh and passes that to Use, which gives the current device its own query
 * object on it. The mesh is shared read-only between devices, while the query, filter and version
 * belong to each device. Queries first snap their points to the nearest polygon and fail, or
 * report a block, when there is none.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/random.h"

namespace bf {
namespace {

constexpr unsigned short kWalkFlag = 1;
// Also sizes the stack arrays in CalculatePath and Raycast, so raising it costs stack: the corner
// array alone takes 1024 * 3 floats, or 12 KB.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxQueryNodes = 8192;
const Vector3 kQueryExtents{2.0f, 4.0f, 2.0f};

struct MeshDeleter {
  void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

}  // namespace

class NavMeshData {
 public:
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
  NavMeshBuildSettings settings;
  int polygons = 0;
};

namespace {

// The mesh one device walks (perhaps shared with others) and its own queries on it.
struct NavMeshWorld {
  // Holds the mesh alive while the query below points into it. Members are destroyed in reverse
  // order, so the query goes first.
  std::shared_ptr<const NavMeshData> data;
  const dtNavMesh* mesh = nullptr;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
  dtQueryFilter filter;
  NavMeshBuildSettings settings;
  // Goes up with each Clear, so a successful Build, which clears once itself and again through
  // Use, adds two. Compare it for difference only.
  int version = 0;
  int polygons = 0;
};

NavMeshWorld& Mesh() { return Device::Current().Get<NavMeshWorld>(); }

void Store(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 Load(const float* p) { return {p[0], p[1], p[2]}; }

// ---- building ----

// The voxel grid and limits of a build, in Recast's units.
struct BuildPlan {
  rcConfig cfg{};
  float bmin[3], bmax[3];
  int tilesX = 0, tilesZ = 0;
};

// Turns settings in world units into whole voxels. Height and radius round up and climb rounds
// down, so rounding errs towards a bigger agent with a lower step. The defaults (radius 0.5, climb
// 0.4, height 2) give cells about 0.167 wide and 0.1 high, hence 3 cells of radius, 4 of climb and
// 20 of height.
BuildPlan Plan(const std::vector<float>& verts, const NavMeshBuildSettings& s) {
  BuildPlan p;
  rcConfig& c = p.cfg;
  c.cs = s.cellSize > 0 ? s.cellSize : std::max(0.05f, s.agentRadius / 3.0f);
  c.ch = s.cellHeight > 0 ? s.cellHeight : std::clamp(s.agentClimb / 2.0f, 0.05f, 0.1f);
  c.walkableSlopeAngle = s.agentSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.maxEdgeLength / c.cs);
  c.maxSimplificationError = s.maxSimplificationError;
  c.minRegionArea = static_cast<int>(s.minRegionArea / (c.cs * c.cs));
  c.mergeRegionArea = c.minRegionArea * 10;
  c.maxVertsPerPoly = 6;
  c.tileSize = std::max(16, s.tileSize);
  // Three cells more than the agent's radius: with a radius of 3 cells the border is 6, and a
  // 64-cell tile is voxelized as 76 by 76.
  c.borderSize = c.walkableRadius + 3;
  c.width = c.height = c.tileSize + c.borderSize * 2;
  c.detailSampleDist = c.cs * 6.0f;
  c.detailSampleMaxError = c.ch;
  rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), p.bmin, p.bmax);
  // Voxel tops round surfaces up; starting the grid just under a cell below the lowest point
  // puts floors on the grid's steps (level floors at whole heights) right on their surface.
  p.bmin[1] -= 0.99f * c.ch;
  int gw = 0, gh = 0;
  rcCalcGridSize(p.bmin, p.bmax, c.cs, &gw, &gh);
  // Rounds up: 130 cells with 64 per tile give (130 + 63) / 64 = 3 tiles.
  p.tilesX = (gw + c.tileSize - 1) / c.tileSize;
  p.tilesZ = (gh + c.tileSize - 1) / c.tileSize;
  return p;
}

// Recast's working data of one tile, freed together.
struct TileWork {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* cset = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  ~TileWork() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Triangles whose horizontal bounds touch the box.
std::vector<int> TrianglesIn(const std::vector<float>& v, const std::vector<int>& tris, const float* bmin,
                             const float* bmax) {
  // The result holds indices into the full vertex array, so vertices are not copied per tile.
  // Bounds are compared in x and z only, and a triangle lying across several tiles is returned for
  // each of them.
  std::vector<int> out;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    float minX = FLT_MAX, maxX = -FLT_MAX, minZ = FLT_MAX, maxZ = -FLT_MAX;
    for (int k = 0; k < 3; ++k) {
      const float* p = &v[tris[t + k] * 3];
      minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
      minZ = std::min(minZ, p[2]), maxZ = std::max(maxZ, p[2]);
    }
    if (maxX < bmin[0] || minX > bmax[0] || maxZ < bmin[2] || minZ > bmax[2]) continue;
    out.insert(out.end(), {tris[t], tris[t + 1], tris[t + 2]});
  }
  return out;
}

bool Voxelize(rcContext& ctx, const rcConfig& c, const std::vector<float>& v, const std::vector<int>& tris,
              TileWork& w) {
  if (!rcCreateHeightfield(&ctx, *w.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return false;
  int nt = static_cast<int>(tris.size() / 3), nv = static_cast<int>(v.size() / 3);
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, v.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, v.data(), nv, tris.data(), areas.data(), nt, *w.solid, c.walkableClimb))
    return false;
  // The filters change the walkable marks of the solid spans, so they must run before the compact
  // field is built from them. The first lets the agent step over low obstacles, the other two take
  // out ledges and places without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *w.solid);
  // Erosion comes before the distance field and the regions, which then cover only places where
  // the agent's centre fits.
  return rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *w.solid, *w.chf) &&
         rcErodeWalkableArea(&ctx, c.walkableRadius, *w.chf) && rcBuildDistanceField(&ctx, *w.chf) &&
         rcBuildRegions(&ctx, *w.chf, c.borderSize, c.minRegionArea, c.mergeRegionArea);
}

// Detour tile data of one tile (owned by the caller, dtFree), or nullptr when it has nothing.
unsigned char* BuildTile(rcContext& ctx, const BuildPlan& plan, const std::vector<float>& v,
                         const std::vector<int>& tris, int tx, int tz, int& size) {
  rcConfig c = plan.cfg;
  // Each tile is voxelized with a border of neighbouring ground, so walls just outside it still
  // erode the inside and its edges line up with the next tile.
  float tileWorld = c.tileSize * c.cs, border = c.borderSize * c.cs;
  c.bmin[0] = plan.bmin[0] + tx * tileWorld - border;
  c.bmin[1] = plan.bmin[1];
  c.bmin[2] = plan.bmin[2] + tz * tileWorld - border;
  c.bmax[0] = plan.bmin[0] + (tx + 1) * tileWorld + border;
  c.bmax[1] = plan.bmax[1];
  c.bmax[2] = plan.bmin[2] + (tz + 1) * tileWorld + border;
  std::vector<int> local = TrianglesIn(v, tris, c.bmin, c.bmax);
  if (local.empty()) return nullptr;
  TileWork w;
  if (!Voxelize(ctx, c, v, local, w)) return nullptr;
  if (!rcBuildContours(&ctx, *w.chf, c.maxSimplificationError, c.maxEdgeLen, *w.cset) || w.cset->nconts == 0)
    return nullptr;
  if (!rcBuildPolyMesh(&ctx, *w.cset, c.maxVertsPerPoly, *w.pmesh) || w.pmesh->npolys == 0) return nullptr;
  if (!rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, c.detailSampleDist, c.detailSampleMaxError, *w.dmesh))
    return nullptr;
  for (int i = 0; i < w.pmesh->npolys; ++i) {
    // The flag must be taken from the area before the area is reset to 0. Queries include only
    // polygons with kWalkFlag, so one whose flags stay 0 is not found by them.
    w.pmesh->flags[i] = w.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    if (w.pmesh->areas[i] == RC_WALKABLE_AREA) w.pmesh->areas[i] = 0;
  }
  dtNavMeshCreateParams p{};
  p.verts = w.pmesh->verts;
  p.vertCount = w.pmesh->nverts;
  p.polys = w.pmesh->polys;
  p.polyAreas = w.pmesh->areas;
  p.polyFlags = w.pmesh->flags;
  p.polyCount = w.pmesh->npolys;
  p.nvp = w.pmesh->nvp;
  p.detailMeshes = w.dmesh->meshes;
  p.detailVerts = w.dmesh->verts;
  p.detailVertsCount = w.dmesh->nverts;
  p.detailTris = w.dmesh->tris;
  p.detailTriCount = w.dmesh->ntris;
  // Read from the device, not from the plan, so Build has to store the settings before the first
  // tile.
  const NavMeshBuildSettings& s = Mesh().settings;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.tileX = tx;
  // Detour's tile y runs along the world's z.
  p.tileY = tz;
  rcVcopy(p.bmin, w.pmesh->bmin);
  rcVcopy(p.bmax, w.pmesh->bmax);
  p.cs = c.cs;
  p.ch = c.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
  return data;
}

// Flat arrays for Recast; with `doubleSided`, downward-facing triangles are turned over.
void Flatten(const NavMeshGeometry& g, bool doubleSided, std::vector<float>& verts, std::vector<int>& tris) {
  for (const Vector3& p : g.vertices()) verts.insert(verts.end(), {p.x, p.y, p.z});
  const auto& idx = g.indices();
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    int a = static_cast<int>(idx[i]), b = static_cast<int>(idx[i + 1]), c = static_cast<int>(idx[i + 2]);
    Vector3 n = Vector3::Cross(g.vertices()[b] - g.vertices()[a], g.vertices()[c] - g.vertices()[a]);
    // Recast takes a triangle as walkable only if its normal points up, and swapping two corners
    // turns the normal round. Vertical triangles (n.y = 0) stay as they are.
    if (doubleSided && n.y < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }
}

int TileBits(int tiles) {
  int bits = 0;
  while ((1 << bits) < tiles) ++bits;
  return std::min(bits, 14);
}

// ---- queries ----

bool Nearest(NavMeshWorld& w, Vector3 pos, Vector3 extents, dtPolyRef& ref, float* out) {
  float c[3], e[3];
  Store(pos, c);
  Store(extents, e);
  ref = 0;
  // Detour can report success with a zero reference when the box holds no polygon, so both are
  // checked.
  return dtStatusSucceed(w.query->findNearestPoly(c, e, &w.filter, &ref, out)) && ref != 0;
}

// Detour expects random numbers below 1.
float FRand() { return std::min(Random::value(), 0.99999f); }

}  // namespace

float NavMeshPath::Length() const {
  float len = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) len += Vector3::Distance(corners[i - 1], corners[i]);
  return len;
}

// Clears first, so a failure leaves the device without a mesh but with the new settings.
bool NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  Clear();
  NavMeshWorld& w = Mesh();
  w.settings = settings;
  if (geometry.empty()) {
    Log::Warn("navigation mesh: no geometry to build from");
    return false;
  }
  std::vector<float> verts;
  std::vector<int> tris;
  Flatten(geometry, settings.doubleSided, verts, tris);
  BuildPlan plan = Plan(verts, settings);
  dtNavMeshParams params{};
  rcVcopy(params.orig, plan.bmin);
  params.tileWidth = params.tileHeight = plan.cfg.tileSize * plan.cfg.cs;
  // Tile and polygon numbers share 22 bits, so more tiles leave fewer polygons for each. 20 tiles
  // need 5 bits (16 slots are too few, 32 enough), which leaves 1 << 17 = 131072 polygons per
  // tile.
  int tileBits = TileBits(plan.tilesX * plan.tilesZ);
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (22 - tileBits);
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    Log::Error("navigation mesh: could not set up the mesh");
    return false;
  }
  rcContext ctx(false);
  int polygons = 0;
  for (int tz = 0; tz < plan.tilesZ; ++tz) {
    for (int tx = 0; tx < plan.tilesX; ++tx) {
      int size = 0;
      unsigned char* data = BuildTile(ctx, plan, verts, tris, tx, tz, size);
      if (!data) continue;
      polygons += reinterpret_cast<dtMeshHeader*>(data)->polyCount;
      // DT_TILE_FREE_DATA gives the buffer to the mesh, which frees it with the tile. When adding
      // fails, the buffer still belongs to this loop.
      if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
    }
  }
  if (polygons == 0) {
    Log::Warn("navigation mesh: nothing walkable in the geometry");
    return false;
  }
  auto data = std::make_shared<NavMeshData>();
  data->mesh = std::move(mesh);
  data->settings = settings;
  data->polygons = polygons;
  return Use(std::move(data));
}

void NavMesh::Clear() {
  NavMeshWorld& w = Mesh();
  // The query goes before the data, as it points into a mesh that the data may be the last to
  // hold.
  w.query.reset();
  w.mesh = nullptr;
  w.data.reset();
  w.polygons = 0;
  ++w.version;
}

// The pointer is taken by value, so it keeps its mesh alive through Clear even when it is the
// device's own Data().
bool NavMesh::Use(std::shared_ptr<const NavMeshData> data) {
  Clear();
  if (!data || !data->mesh) return false;
  NavMeshWorld& w = Mesh();
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(data->mesh.get(), kMaxQueryNodes))) {
    Log::Error("navigation mesh: could not set up its queries");
    return false;
  }
  w.filter.setIncludeFlags(kWalkFlag);
  w.filter.setExcludeFlags(0);
  w.mesh = data->mesh.get();
  w.query = std::move(query);
  w.settings = data->settings;
  w.polygons = data->polygons;
  w.data = std::move(data);
  return true;
}

std::shared_ptr<const NavMeshData> NavMesh::Data() { return Mesh().data; }

bool NavMesh::IsBuilt() { return Mesh().query != nullptr; }
int NavMesh::version() { return Mesh().version; }
const NavMeshBuildSettings& NavMesh::settings() { return Mesh().settings; }
int NavMesh::polygonCount() { return Mesh().polygons; }

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
  path.Clear();
  NavMeshWorld& w = Mesh();
  if (!w.query) return false;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (!Nearest(w, source, kQueryExtents, startRef, start) || !Nearest(w, target, kQueryExtents, endRef, end))
    return false;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus status = w.query->findPath(startRef, endRef, start, end, &w.filter, polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return false;
  bool partial = polys[count - 1] != endRef || (status & DT_PARTIAL_RESULT);
  // When the search stopped short, the end moves to the nearest point of the last polygon reached,
  // so the corners stay on polygons that were found.
  if (polys[count - 1] != endRef) w.query->closestPointOnPoly(polys[count - 1], end, end, nullptr);
  float straight[kMaxPathPolys * 3];
  int corners = 0;
  if (dtStatusFailed(w.query->findStraightPath(start, end, polys, count, straight, nullptr, nullptr, &corners,
                                               kMaxPathPolys)))
    return false;
  for (int i = 0; i < corners; ++i) path.corners.push_back(Load(&straight[i * 3]));
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
  hit = {};
  NavMeshWorld& w = Mesh();
  if (!w.query || maxDistance <= 0) return false;
  dtPolyRef ref = 0;
  float p[3];
  if (!Nearest(w, source, {maxDistance, maxDistance, maxDistance}, ref, p)) return false;
  Vector3 pos = Load(p);
  float d = Vector3::Distance(pos, source);
  // The search box reaches further at its corners: with maxDistance 1, a point 0.9 off in both x
  // and z is found but is about 1.27 away, so it is rejected.
  if (d > maxDistance) return false;
  hit = {true, pos, Vector3::up(), d};
  return true;
}

bool NavMesh::Raycast(Vector3 source, Vector3 target, NavMeshHit& hit) {
  hit = {};
  NavMeshWorld& w = Mesh();
  dtPolyRef startRef = 0;
  float start[3], end[3];
  if (!w.query || !Nearest(w, source, kQueryExtents, startRef, start)) {
    hit.hit = true;  // off the mesh: blocked where it stands
    hit.position = source;
    return true;
  }
  Store(target, end);
  float t = 0, normal[3] = {0, 0, 0};
  dtPolyRef visited[kMaxPathPolys];
  int nvisited = 0;
  w.query->raycast(startRef, start, end, &w.filter, &t, normal, visited, &nvisited, kMaxPathPolys);
  Vector3 from = Load(start);
  // Detour sets t to FLT_MAX when the ray reaches the end, and otherwise to the fraction at which
  // it met an edge: from x = 0 to x = 10, t = 0.4 puts the hit at x = 4.
  bool blocked = t <= 1.0f;
  Vector3 at = blocked ? Vector3::LerpUnclamped(from, target, t) : target;
  // The ray is traced in x and z, so the height comes from the last polygon it crossed. If that
  // lookup fails, the interpolated height stays.
  if (nvisited > 0) {
    float h = at.y;
    float q[3];
    Store(at, q);
    if (dtStatusSucceed(w.query->getPolyHeight(visited[nvisited - 1], q, &h))) at.y = h;
  }
  hit = {blocked, at, Load(normal), Vector3::Distance(from, at)};
  return blocked;
}

bool NavMesh::RandomPoint(Vector3& point) {
  NavMeshWorld& w = Mesh();
  if (!w.query) return false;
  dtPolyRef ref = 0;
  float p[3];
  if (dtStatusFailed(w.query->findRandomPoint(&w.filter, FRand, &ref, p)) || !ref) return false;
  point = Load(p);
  return true;
}

bool NavMesh::RandomPointNear(Vector3 center, float radius, Vector3& point) {
  NavMeshWorld& w = Mesh();
  dtPolyRef startRef = 0, ref = 0;
  float start[3], p[3];
  if (!w.query || !Nearest(w, center, kQueryExtents, startRef, start)) return false;
  // Detour picks among the polygons the circle touches and does not clip the point to the circle,
  // so it may lie farther off than the radius.
  if (dtStatusFailed(
          w.query->findRandomPointAroundCircle(startRef, start, radius, &w.filter, FRand, &ref, p)) ||
      !ref)
    return false;
  point = Load(p);
  return true;
}

NavMeshLocation NavMesh::FindNearest(Vector3 position, Vector3 halfExtents) {
  NavMeshWorld& w = Mesh();
  dtPolyRef ref = 0;
  float p[3];
  if (!w.query || !Nearest(w, position, halfExtents, ref, p)) return {};
  return {ref, Load(p)};
}

NavMeshLocation NavMesh::MoveAlongSurface(const NavMeshLocation& from, Vector3 target) {
  NavMeshWorld& w = Mesh();
  // An empty location means the start is not on this mesh and must be found again, whereas a move
  // that merely fails returns `from` unchanged.
  if (!w.query || !from.valid() || !w.mesh->isValidPolyRef(static_cast<dtPolyRef>(from.polygon))) return {};
  float start[3], end[3], result[3];
  Store(from.position, start);
  Store(target, end);
  dtPolyRef visited[16];
  int nvisited = 0;
  if (dtStatusFailed(w.query->moveAlongSurface(static_cast<dtPolyRef>(from.polygon), start, end, &w.filter,
                                               result, visited, &nvisited, 16)) ||
      nvisited == 0)
    return from;
  dtPolyRef ref = visited[nvisited - 1];
  float h = result[1];
  // Detour's surface move does not settle y on the ground, so the height is looked up on the final
  // polygon.
  if (dtStatusSucceed(w.query->getPolyHeight(ref, result, &h))) result[1] = h;
  return {ref, Load(result)};
}

}  // namespace bf
