// The navigation mesh of the current device (Recast/Detour underneath): built from the map's
// triangle soup for one agent size, then asked for paths, nearest points, random points and
// straight-line walkability.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh_geometry.h"

namespace bf {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;              // highest step walked up
  float agentSlope = 45.0f;             // steepest walkable slope, degrees
  float cellSize = 0.0f;                // horizontal voxel; 0: a third of the radius
  float cellHeight = 0.0f;              // vertical voxel; 0: half the climb, at most 0.1
  int tileSize = 64;                    // voxels per tile side
  float minRegionArea = 2.0f;           // square units; smaller islands are dropped
  float maxEdgeLength = 12.0f;          // units
  float maxSimplificationError = 1.3f;  // voxels
  bool doubleSided = true;              // walk on triangles of either winding
};

struct NavMeshHit {
  bool hit = false;
  Vector3 position;
  Vector3 normal;
  float distance = 0.0f;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  std::vector<Vector3> corners;  // from the start to the end, on the mesh
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
  float Length() const;
};

// A point on the mesh and the polygon holding it (for movers that step along the surface).
struct NavMeshLocation {
  uint64_t polygon = 0;
  Vector3 position;
  bool valid() const { return polygon != 0; }
};

// A built mesh, read-only: the devices of one process that load the same map can all walk it
// (each with its own queries).
class NavMeshData;

// Static accessors over Device::Current()'s navigation mesh.
class NavMesh {
 public:
  // Replaces the mesh; false (and a log line, the old mesh gone) when nothing walkable came out.
  static bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
  static void Clear();
  static bool IsBuilt();
  // The current device's built mesh (nothing without one), to hand to other devices.
  static std::shared_ptr<const NavMeshData> Data();
  // Walks `data` from now on instead of a mesh of its own; false (the mesh cleared) for none.
  static bool Use(std::shared_ptr<const NavMeshData> data);
  // Changes with every build and clear.
  static int version();
  static const NavMeshBuildSettings& settings();
  static int polygonCount();

  // A path between the points nearest to `source` and `target` on the mesh. Partial when
  // the target cannot be reached (it ends at the reachable point nearest to it); false and
  // invalid when either end is off the mesh.
  static bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
  // The nearest point on the mesh within `maxDistance`.
  static bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
  // Walks the mesh surface from `source` towards `target`: true when an edge blocks the way
  // (hit at the edge), false when the target is reached (hit at the target).
  static bool Raycast(Vector3 source, Vector3 target, NavMeshHit& hit);
  // A random point on the mesh (area-uniform), from the device's random source.
  static bool RandomPoint(Vector3& point);
  // A random point reachable from `center` within about `radius`.
  static bool RandomPointNear(Vector3 center, float radius, Vector3& point);

  // For movers.
  static NavMeshLocation FindNearest(Vector3 position, Vector3 halfExtents);
  // Moves from `from` towards `target` along the surface, sliding along edges.
  static NavMeshLocation MoveAlongSurface(const NavMeshLocation& from, Vector3 target);
};

}  // namespace bf
