// Gameplay rules a map document must satisfy: enough points for full rooms in every mode it
// offers, the objects those modes need, points standing on solid ground, known templates.
#pragma once

#include <set>
#include <string>

#include "content/content_problem.h"
#include "content/map_document.h"

namespace bf::content {

// Rooms hold 10 players (14 per side in team battle royale), so a map offering a mode needs
// at least this many distinct points in the mode's sets.
inline constexpr int MIN_ROOM_POINTS = 10;
inline constexpr int MIN_BATTLE_ROYALE_SIDE_POINTS = 14;
inline constexpr int MIN_ZOMBIE_POINTS = 4;
inline constexpr int MIN_BONUS_POINTS = 6;
inline constexpr int MIN_LOOT_BOXES = 6;

// Template names the map rules look for.
inline constexpr const char* FLAG_TEMPLATE = "Flag";
inline constexpr const char* FLAG_POINT_TEMPLATE = "FlagPoint";
inline constexpr const char* LOOT_BOX_TEMPLATE = "LootBox";

void CheckMapRules(const MapDocument& doc, ProblemList& problems,
                   const std::set<std::string>* knownTemplates);

}  // namespace bf::content
