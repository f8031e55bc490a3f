// The map document: everything one arena scene is built from — static geometry in a palette,
// named point containers, tagged trigger volumes, placed objects, arena settings and modes.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf::content {

// Primitive solids of static geometry and of procedural models.
enum class ShapeKind { Box, Ramp, Cylinder, Sphere, Capsule, Cone };

const char* ShapeKindName(ShapeKind kind);
std::optional<ShapeKind> ShapeKindFromName(const std::string& name);

// One solid of a map. `size` is the full extent along local x, y, z (a cylinder's diameter is
// x and z, its height y; a sphere's diameter is x). A ramp is a wedge rising towards local +z.
struct MapPrimitive {
  ShapeKind kind = ShapeKind::Box;
  Vector3 position;
  Vector3 rotation;  // Euler degrees
  Vector3 size{1, 1, 1};
  std::string colorName;
  Color color;
  bool solid = true;  // false: drawn, no collision (light shafts, decoration in the air)
  bool glow = false;  // drawn in its plain colour (neon, lamps)
};

struct MapPoint {
  Vector3 position;
  float yaw = 0.0f;  // degrees about the vertical axis
};

// The point sets of the arena's registry, in the order the registry lists them.
enum class PointSet {
  General,
  TeamA,
  TeamB,
  BattleRoyalePvP,
  BattleRoyaleTeamA,
  BattleRoyaleTeamB,
  Zombies,
  Bonus,
};
constexpr int POINT_SET_COUNT = 8;

// The key of a point set in the document ("general", "teamA" ...).
const char* PointSetKey(PointSet set);
// The scene object that holds the set's points as children ("RespawnPointsContainer" ...).
const char* PointSetContainerName(PointSet set);
// The scene object of the hidden parking point.
inline constexpr const char* HIDDEN_POINT_NAME = "HiddenPoint";

struct MapTrigger {
  std::string tag;
  std::string name;
  Vector3 position;
  Vector3 rotation;
  Vector3 size{1, 1, 1};
};

// An object placed from a registered template (flags, explosive props, vehicles ...).
struct PlacedObject {
  std::string templateName;
  std::string name;  // scene object name; the template name when empty
  Vector3 position;
  Vector3 rotation;
  Vector3 scale{1, 1, 1};
  int team = 0;  // TeamID: 0 None, 1 TeamA, 2 TeamB
  std::map<std::string, float> values;
  std::map<std::string, std::string> texts;
};

struct ArenaSettings {
  int maxInvObjectsCount = 100;
  int maxVehiclesCount = 10;
  bool isNavMeshArena = false;
  std::vector<int> allowedInvCategories;  // InventoryCategoryType values; empty means all
};

struct MapView {
  Vector3 position{0, 20, -30};
  Vector3 lookAt{0, 0, 0};
  float fieldOfView = 60.0f;
};

struct MapLook {
  Color sky = Color::FromRGB(0x8FD3FF);
  Color horizon = Color::FromRGB(0xE6F6FF);
  Color ambient = Color::FromRGB(0x8C96A8);
  Color ground = Color::FromRGB(0x7A8A5A);  // below the horizon, and light bounced from the ground
  Color sun = Color::FromRGB(0xFFF3D6);
  Vector3 sunDirection{-0.4f, -1.0f, 0.3f};
  float fogDensity = 0.0f;
};

struct MapDocument {
  std::string mapID;  // the MapID name, also the scene name
  std::string title;
  std::vector<int> modes;  // GameMode values the map offers
  std::map<std::string, Color> palette;
  MapLook look;
  MapView view;
  std::vector<MapPrimitive> geometry;
  std::array<std::vector<MapPoint>, POINT_SET_COUNT> points;
  std::optional<MapPoint> hiddenPoint;
  std::vector<MapTrigger> triggers;
  std::vector<PlacedObject> objects;
  ArenaSettings arena;

  const std::vector<MapPoint>& Points(PointSet set) const { return points[static_cast<int>(set)]; }
  bool Offers(int gameMode) const;
  int CountObjects(const std::string& templateName, int team = -1) const;
};

// Shared enumerations as the documents spell them.
namespace names {
inline constexpr std::array<const char*, 8> MAP_IDS = {
    "TamroHouse", "Base01Full", "Cyberpunk", "SkyWars", "Yard", "DarkForest", "MilitaryBridge", "Selo"};
inline constexpr std::array<const char*, 7> GAME_MODES = {
    "PvP", "TeamFight", "Sandbox", "ZombieSurvival", "CaptureFlag", "BattleRoyalePvP", "BattleRoyaleTeams"};
inline constexpr std::array<const char*, 8> INVENTORY_CATEGORIES = {
    "Props", "Vehicles", "Buildings", "Pets", "Memes", "OtherVehicles", "Horses", "Food"};
inline constexpr std::array<const char*, 3> TEAMS = {"None", "TeamA", "TeamB"};
// The index of `name` in `table`, or -1.
template <size_t N>
int IndexOf(const std::array<const char*, N>& table, const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == table[i]) return static_cast<int>(i);
  return -1;
}
}  // namespace names

// GameMode values used by the checks.
enum class Mode {
  PvP = 0,
  TeamFight,
  Sandbox,
  ZombieSurvival,
  CaptureFlag,
  BattleRoyalePvP,
  BattleRoyaleTeams
};

}  // namespace bf::content
