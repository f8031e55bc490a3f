// A small test arena: 20 x 20 ground, a wall across the middle with gaps at both ends, a
// step, and a high platform that cannot be reached.
#pragma once

#include "platform/nav/nav_mesh.h"

namespace bf::test {

// The wall spans x -1..1, z -6..6; the ground z -10..10, so the way round is past z = ±6.
constexpr float kWallHalfX = 1.0f, kWallHalfZ = 6.0f;

inline NavMeshGeometry Arena(float stepHeight = 0.3f) {
  NavMeshGeometry g;
  g.AddGround({0, 0, 0}, {20, 20});
  g.AddBox({0, 1.5f, 0}, {kWallHalfX * 2, 3, kWallHalfZ * 2});
  g.AddBox({7, stepHeight / 2, 8}, {3, stepHeight, 3});
  g.AddBox({30, 5, 30}, {6, 1, 6});  // the island: out of the ground's reach
  return g;
}

inline bool InsideWall(Vector3 p, float margin = 0.0f) {
  return std::abs(p.x) < kWallHalfX + margin && std::abs(p.z) < kWallHalfZ + margin && p.y < 3.0f;
}

}  // namespace bf::test
