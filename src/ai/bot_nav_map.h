// The navigation mesh computer players walk on: the static solids of the loaded map (the
// merged map geometry and every fixed collider), built the first time a bot needs it on that
// map and walked by every device of the process that is on the same map meanwhile.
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
  // Makes sure the current device's mesh belongs to its active scene; a map scene's mesh is
  // built once and shared by the devices on that map. False when nothing walkable came out
  // (the bots then walk straight at their goals).
  static bool EnsureBuilt();
  // Builds the current device's mesh from its world now, without the shared cache (tests and
  // worlds built by hand); `key` names the world for later EnsureBuilt calls.
  static bool BuildFromWorld(const std::string& key);
  // Seconds the last build on this device took (the gather included; 0 for a shared mesh).
  static double lastBuildSeconds();
  // Map meshes this process has built so far.
  static int mapBuilds();
};

}  // namespace bf
