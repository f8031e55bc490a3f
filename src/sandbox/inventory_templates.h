// The sandbox's catalog: every spawnable object of the catalog's inventory categories, the
// templates of the plain ones (props, buildings, pets, memes, food: the procedural model, a
// box collider of the catalog's size, a body when it is a physics object, the transform
// stream) and the records every inventory template carries. Objects the other modules build
// (cars, bikes, aircraft, horses, zombies) get their records from a finisher on their own
// templates, whichever module registers them.
#pragma once

#include <string>
#include <vector>

#include "data/catalog.h"
#include "platform/net/net_types.h"

namespace bf {

class NetworkView;

class InventoryTemplates {
 public:
  // The catalog's categories, items numbered as the catalog numbers them (read once).
  static const std::vector<InventoryCategory>& Categories();
  // The item whose template name is `templateName`, or null.
  static const InventoryObjectTemplate* Find(const std::string& templateName);
  // Registers the plain objects' templates and the records' finisher (once per process).
  static void RegisterAll();
  // The item's template can be built on this process (aircraft and horses come with their
  // own module).
  static bool Spawnable(const InventoryObjectTemplate& item);

  // The instantiation data every object spawned from the inventory carries, so that only
  // those count, save and can be removed (the map's own cars share the templates).
  static NetArray SpawnData();
  static bool IsInventorySpawn(const NetworkView* view);
};

}  // namespace bf
