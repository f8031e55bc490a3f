// The navigation mesh computer players walk on: the static solids of the loaded map (the
// merged map geometry and every fixed collider) gathered once per map in the process, built
// into the current device's mesh the first time a bot needs it on that map.
#pragma once

#include <string>

#include "platform/nav/nav_mesh.h"

namespace bf {

class World;

struct BotNavMap {
  // Sized for the characters' movement capsule.
  static NavMeshBuildSettings Settings();
  // Triangles of every enabled, solid collider of `world` that no body moves and no
  // character carries.
  static NavMeshGeometry GatherStaticSolids(World& world);
  // Makes sure the current device's mesh belongs to its active scene; the solids of a map
  // scene are gathered once per process and reused by every device. False when nothing
  // walkable came out (the bots then walk straight at their goals).
  static bool EnsureBuilt();
  // Builds the current device's mesh from its world now, without the shared cache (tests and
  // worlds built by hand); `key` names the world for later EnsureBuilt calls.
  static bool BuildFromWorld(const std::string& key);
  // Seconds the last build on this device took (the gather included when it ran).
  static double lastBuildSeconds();
};

}  // namespace bf
