// The objects players have spawned into the room: counting them against the map's limits,
// choosing which one a full room gives up, the saved form of the world and putting a saved
// world back.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/game_config_data.h"
#include "sandbox/sandbox_seams.h"

namespace bf {

class InventoryObject;
struct InventoryObjectTemplate;

class SandboxWorld {
 public:
  static constexpr int MAX_ZOMBIES = 5;

  // Active objects spawned from the inventory, whoever owns them, in creation order.
  static std::vector<InventoryObject*> Objects();
  static int CountVehicles();
  static int CountZombies();
  static bool IsZombie(const std::string& templateName);

  // What spawning `item` needs first. `refused` names the message key when it may not be
  // spawned; `evict` is the object to remove to make room, or null.
  struct Room {
    const char* refused = nullptr;
    InventoryObject* evict = nullptr;
  };
  static Room MakeRoomFor(const InventoryObjectTemplate& item, const SandboxArena& arena);
  // What the master client removes for objects that appeared since it last looked (`fresh`, in
  // creation order), whoever spawned them: the room each spawn should have made, by the same
  // choice, or the spawn itself when the spawner should have been refused. Objects in `going`
  // are on their way out already.
  static std::vector<InventoryObject*> RoomFor(const std::vector<InventoryObject*>& fresh,
                                               const std::set<int>& going, const SandboxArena& arena);

  // Every object as it stands now.
  static std::vector<InventoryItemData> Snapshot();

  // The records of a saved world that may be put back on this map: inventory templates this
  // game can build, at finite positions inside the map, no more than the map's limits.
  // `problems` gets one line per record left out.
  static std::vector<InventoryItemData> Restorable(const std::vector<InventoryItemData>& items,
                                                   const SandboxArena& arena,
                                                   std::vector<std::string>* problems);
  // Spawns the restorable records for the room; the number spawned.
  static int Restore(const std::vector<InventoryItemData>& items);
};

}  // namespace bf
