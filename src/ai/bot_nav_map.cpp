/*
 * Gives each device a navigation mesh that fits its active scene. EnsureBuilt compares the scene
 * name and mesh version with the device's BotNavState; on a mismatch it either adopts a mesh from
 * the process-wide cache or goes through BuildFromWorld, which gathers the solids and hands them
 * to Build. Both ways in, UseShared and Build, record the name and version after touching NavMesh,
 * because those two values are what the next EnsureBuilt tests.
 */
#include "ai/bot_nav_map.h"

#include <chrono>
#include <map>
#include <memory>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "data/game_types.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace bf {

namespace {

// Kept per device. The result in ok counts only while builtFor and meshVersion both still match; a
// version mismatch means the mesh was replaced by someone else since.
struct BotNavState {
  std::string builtFor;
  int meshVersion = -1;
  bool ok = false;
  double lastBuildSeconds = 0;
};

BotNavState& State() { return Device::Current().Get<BotNavState>(); }

int& Builds() {
  static int builds = 0;
  return builds;
}

// Map solids are the same on every device: the first device on a map builds its mesh and the
// others walk that one while any of them is still there.
std::map<std::string, std::weak_ptr<const NavMeshData>>& SharedMeshes() {
  // Weak pointers keep the cache from owning a mesh: once its last user lets go, lock() gives null
  // and the next device on that map builds it anew.
  static std::map<std::string, std::weak_ptr<const NavMeshData>> cache;
  return cache;
}

bool UseShared(const std::string& scene, std::shared_ptr<const NavMeshData> mesh) {
  BotNavState& s = State();
  s.ok = NavMesh::Use(std::move(mesh));
  s.builtFor = scene;
  // Read after Use, so that a version changed by that call is the one remembered; an older number
  // would make EnsureBuilt reload the mesh each time.
  s.meshVersion = NavMesh::version();
  s.lastBuildSeconds = 0;
  return s.ok;
}

// A scene counts as a map when its name parses as a MapID value; other scenes bypass the shared
// cache.
bool IsMapScene(const std::string& name) { return ParseEnum<MapID>(name).has_value(); }

bool CarriedByCharacter(const Collider& c) {
  return c.gameObject()->GetComponentInParent<CharacterMotor>() != nullptr || c.IsController();
}

void AddCollider(NavMeshGeometry& g, const Collider& c) {
  const Transform& t = *c.transform();
  if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
    // Vertices are in the collider's own space, so the matrix goes along to place them in the
    // world.
    g.AddMesh(mesh->vertices(), mesh->indices(), t.localToWorldMatrix());
  } else if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // The size is local and needs the scale axis by axis: a box 2 wide under a scale of 3 becomes
    // 6 wide. Centre and rotation are passed separately, so a turned box stays turned.
    Vector3 s = t.lossyScale(), size = box->size();
    g.AddBox(t.TransformPoint(box->center()), {size.x * s.x, size.y * s.y, size.z * s.z}, t.rotation());
  } else {
    // Round shapes stand in as their bounds: the bots only need to walk around them.
    Bounds b = c.bounds();
    // Bounds without any extent would add only a degenerate box, so they are dropped.
    if (b.extents.sqrMagnitude() > 0) g.AddBox(b.center, b.size());
  }
}

bool Build(const std::string& key, const NavMeshGeometry& geometry, double gatherSeconds) {
  auto start = std::chrono::steady_clock::now();
  BotNavState& s = State();
  // Empty geometry short-circuits to false without calling NavMesh::Build. The key and version are
  // still recorded below, so a world with nothing to walk on is not gathered again on each
  // EnsureBuilt.
  s.ok = !geometry.empty() && NavMesh::Build(geometry, BotNavMap::Settings());
  s.builtFor = key;
  s.meshVersion = NavMesh::version();
  s.lastBuildSeconds =
      gatherSeconds + std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  Log::Debug("bot navigation mesh for " + (key.empty() ? std::string("this world") : key) + ": " +
             std::to_string(NavMesh::polygonCount()) + " polygons in " +
             std::to_string(static_cast<int>(s.lastBuildSeconds * 1000)) + " ms");
  return s.ok;
}

}  // namespace

NavMeshBuildSettings BotNavMap::Settings() {
  CharacterTemplateValues v;
  NavMeshBuildSettings s;
  // Five centimetres more than the capsule, so that paths leave a little room beside walls.
  s.agentRadius = v.capsuleRadius + 0.05f;
  s.agentHeight = v.capsuleHeight;
  s.agentClimb = 0.3f;  // the movement capsule's step
  s.agentSlope = 45.0f;
  // Coarser than Recast's usual third of the radius: a bot walks corridors, not inches, and
  // every bot device builds the mesh when the map loads.
  s.cellSize = 0.3f;
  s.tileSize = 96;
  return s;
}

NavMeshGeometry BotNavMap::GatherStaticSolids(World& world) {
  NavMeshGeometry g;
  for (Collider* c : world.FindObjectsOfType<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
    // A body driven by physics may move away, and the mesh would keep its old shape as an
    // obstacle. Kinematic bodies do count as fixed solids here.
    if (Rigidbody* body = c->attachedRigidbody(); body && !body->isKinematic()) continue;
    if (CarriedByCharacter(*c)) continue;
    AddCollider(g, *c);
  }
  return g;
}

bool BotNavMap::EnsureBuilt() {
  BotNavState& s = State();
  std::string scene = SceneManager::ActiveSceneName();
  // A failed build is answered from here too: ok stays false until the scene or the mesh version
  // changes.
  if (s.builtFor == scene && s.meshVersion == NavMesh::version()) return s.ok;
  if (!IsMapScene(scene)) return BuildFromWorld(scene);
  // A reference into a std::map stays valid when other entries are added, so the slot can still be
  // filled after the build.
  std::weak_ptr<const NavMeshData>& slot = SharedMeshes()[scene];
  if (std::shared_ptr<const NavMeshData> mesh = slot.lock()) return UseShared(scene, std::move(mesh));
  bool ok = BuildFromWorld(scene);
  slot = NavMesh::Data();
  ++Builds();
  return ok;
}

bool BotNavMap::BuildFromWorld(const std::string& key) {
  auto start = std::chrono::steady_clock::now();
  NavMeshGeometry g = GatherStaticSolids(Device::Current().world());
  double gather = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return Build(key, g, gather);
}

double BotNavMap::lastBuildSeconds() { return State().lastBuildSeconds; }

int BotNavMap::mapBuilds() { return Builds(); }

}  // namespace bf
