// The templates of what maps place and the match spawns around the weapons: explosive barrels
// and gas tanks, mines, damage zones, the barrel bomb and the four bonus pickups. Each wears
// its model from the map object table and carries the component that makes it live.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace bf {
class GameObject;
}

namespace bf::hazard_templates {

void RegisterAll();
const std::vector<std::string>& Names();

// Explosive props and mines placed on a map take scene view ids from FIRST_SCENE_HAZARD_ID in
// hierarchy order, the same on every device.
inline constexpr int FIRST_SCENE_HAZARD_ID = 600;
void AssignSceneHazardViews(GameObject& root);

struct LootLook {
  std::string weaponId, model;
  Color color, accent;
};
// A weapon lying on the ground (tag "LootGun") for every given weapon, as "LootGun_" + id.
void RegisterLoot(const std::vector<LootLook>& weapons);
// The loot template names registered so far, in weapon order.
const std::vector<std::string>& LootTemplateNames();
// The weapon id a loot template hands over ("LootGun_smg" gives "smg").
std::string WeaponIdOfLoot(const std::string& lootTemplate);

}  // namespace bf::hazard_templates
