/*
 * Converts shape kinds and point sets to the names documents and scenes use, and answers small
 * questions about a loaded map. Enum values index fixed tables, while ShapeKindFromName searches
 * the shape table in the other direction. The two MapDocument methods scan its lists on each call
 * and change nothing.
 */
#include "content/map_document.h"

#include <algorithm>

namespace bf::content {

namespace {
// Entries follow the order of ShapeKind, because the enum value is the index: Ramp is 1 and gives
// "ramp".
constexpr std::array<const char*, 6> SHAPE_NAMES = {"box", "ramp", "cylinder", "sphere", "capsule", "cone"};
// Both point tables follow the order of PointSet, so Zombies, value 6, gives "zombies" here and
// "ZombieRespawnPointsContainer" below.
constexpr std::array<const char*, POINT_SET_COUNT> POINT_KEYS = {
    "general",           "teamA",   "teamB", "battleRoyalePvP", "battleRoyaleTeamA",
    "battleRoyaleTeamB", "zombies", "bonus"};
constexpr std::array<const char*, POINT_SET_COUNT> CONTAINER_NAMES = {"RespawnPointsContainer",
                                                                      "TeamAPointsContainer",
                                                                      "TeamBPointsContainer",
                                                                      "BattleRoyalePvPLobbyPointsContainer",
                                                                      "BattleRoyaleTeamALobbyPointsContainer",
                                                                      "BattleRoyaleTeamBLobbyPointsContainer",
                                                                      "ZombieRespawnPointsContainer",
                                                                      "BonusPointsContainer"};
}  // namespace

const char* ShapeKindName(ShapeKind kind) { return SHAPE_NAMES[static_cast<int>(kind)]; }

// The match is exact, so "Box" gives nullopt while "box" gives ShapeKind::Box.
std::optional<ShapeKind> ShapeKindFromName(const std::string& name) {
  int i = names::IndexOf(SHAPE_NAMES, name);
  if (i < 0) return std::nullopt;
  return static_cast<ShapeKind>(i);
}

const char* PointSetKey(PointSet set) { return POINT_KEYS[static_cast<int>(set)]; }
const char* PointSetContainerName(PointSet set) { return CONTAINER_NAMES[static_cast<int>(set)]; }

bool MapDocument::Offers(int gameMode) const {
  return std::find(modes.begin(), modes.end(), gameMode) != modes.end();
}

// A negative team counts objects of any team, whereas 0 counts just those whose team is None.
int MapDocument::CountObjects(const std::string& templateName, int team) const {
  return static_cast<int>(std::count_if(objects.begin(), objects.end(), [&](const PlacedObject& o) {
    return o.templateName == templateName && (team < 0 || o.team == team);
  }));
}

}  // namespace bf::content
