// What a broken loot box of the battle royale leaves behind: one of the weapons of the catalog,
// a hand grenade, a health heart or ammunition, as a pickup lying where the box stood. The list
// is the same on every device (catalog order), so an index names the same loot everywhere.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {

class GameObject;

class LootDrop {
 public:
  static constexpr const char* GUN_TAG = "LootGun";
  static constexpr float GROW_TIME = 0.3f;

  // Weapon ids first (in catalog order), then the map's pickup templates.
  static std::vector<std::string> Table();
  // The pickup of entry `index` at `position`; null for an index outside the table.
  static GameObject* Spawn(int index, Vector3 position);
};

}  // namespace bf
