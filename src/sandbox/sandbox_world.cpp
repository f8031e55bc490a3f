/*
 * Counts the inventory objects in the room, picks which must go when a limit is reached, and saves
 * and restores them. Objects() is the common base: counts, eviction choices and snapshots all
 * start from its filtered list. MakeRoomFor judges one spawn beforehand, RoomFor judges a batch
 * that has already appeared, and both only return their choice, leaving removal to the caller.
 * Restore passes saved records through Restorable and then spawns the survivors over the network.
 */
#include "sandbox/sandbox_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "sandbox/inventory_object.h"
#include "sandbox/inventory_templates.h"
#include "vehicles/vehicle.h"

namespace bf {

namespace {

// Null for an empty list, which callers take as nothing to evict.
InventoryObject* PickOne(const std::vector<InventoryObject*>& list) {
  return list.empty() ? nullptr : list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

bool FreeVehicle(InventoryObject* o) {
  Vehicle* v = o->GetComponent<Vehicle>();
  return v && !o->isSelected() && v->AreFreeForSitting();
}

// Vehicles are left out because they are evicted only to make room for other vehicles.
bool Evictable(InventoryObject* o) { return !o->isSelected() && !o->IsVehicle(); }

std::vector<InventoryObject*> Where(bool (*keep)(InventoryObject*)) {
  std::vector<InventoryObject*> out;
  for (InventoryObject* o : SandboxWorld::Objects())
    if (keep(o)) out.push_back(o);
  return out;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Why a saved record cannot come back, or null when it can.
const char* RecordProblem(const InventoryItemData& item, const SandboxArena& arena) {
  // The lookup comes first because the next two checks dereference the entry. The first failing
  // check supplies the reason.
  const InventoryObjectTemplate* entry = InventoryTemplates::Find(item.templateName);
  if (!entry) return "is not an inventory object";
  if (!InventoryTemplates::Spawnable(*entry)) return "cannot be built by this game";
  if (!arena.IsCategoryAllowed(entry->category)) return "is not allowed on this map";
  // Must precede the bounds check: with an empty box, Inside accepts any point without looking at
  // it, NaN included.
  if (!Finite(item.pos) || !Finite(item.rot)) return "has a position or rotation that is not a number";
  if (!arena.Inside(item.pos)) return "stands outside the map";
  return nullptr;
}

}  // namespace

std::vector<InventoryObject*> SandboxWorld::Objects() {
  std::vector<InventoryObject*> out;
  for (InventoryObject* o : InventoryObject::Live())
    if (!o->pendingDestroy() && o->isActiveAndEnabled() && o->spawnedFromInventory()) out.push_back(o);
  return out;
}

bool SandboxWorld::IsZombie(const std::string& templateName) {
  const InventoryObjectTemplate* entry = InventoryTemplates::Find(templateName);
  return entry && entry->kind == InventoryObjectKind::Zombie;
}

int SandboxWorld::CountVehicles() {
  int n = 0;
  for (InventoryObject* o : Objects()) n += o->IsVehicle();
  return n;
}

int SandboxWorld::CountZombies() {
  int n = 0;
  for (InventoryObject* o : Objects()) n += IsZombie(o->templateName());
  return n;
}

SandboxWorld::Room SandboxWorld::MakeRoomFor(const InventoryObjectTemplate& item, const SandboxArena& arena) {
  Room room;
  // Zombies are refused at the cap, never swapped: with four present a fifth passes on to the
  // general limit below, with five present it stops here.
  if (item.kind == InventoryObjectKind::Zombie && CountZombies() >= MAX_ZOMBIES) {
    room.refused = "too_many_zombies";
    return room;
  }
  if (item.vehicle) {
    // Vehicles answer only to their own limit and return before the total is tested. With a limit
    // of 10, nine present need nothing; ten present cost one free vehicle, or the spawn is
    // refused.
    if (CountVehicles() < arena.maxVehiclesCount) return room;
    room.evict = PickOne(Where(FreeVehicle));
    if (!room.evict) room.refused = "too_many_vehicles";
    return room;
  }
  // The total includes vehicles and held objects, although Evictable will not choose them.
  if (static_cast<int>(Objects().size()) >= arena.maxInvObjectsCount) room.evict = PickOne(Where(Evictable));
  return room;
}

std::vector<InventoryObject*> SandboxWorld::RoomFor(const std::vector<InventoryObject*>& fresh,
                                                    const std::set<int>& going, const SandboxArena& arena) {
  auto idOf = [](InventoryObject* o) { return o->view() ? o->view()->viewID() : 0; };
  std::vector<InventoryObject*> before, out;
  // Objects() already contains the fresh spawns, so they are taken out here and added back one at
  // a time below, as if each were just arriving.
  for (InventoryObject* o : Objects())
    if (!going.count(idOf(o)) && std::find(fresh.begin(), fresh.end(), o) == fresh.end()) before.push_back(o);
  auto count = [&before](bool (*keep)(InventoryObject*)) {
    return static_cast<int>(std::count_if(before.begin(), before.end(), keep));
  };
  auto pick = [&before](bool (*keep)(InventoryObject*)) {
    std::vector<InventoryObject*> pool;
    for (InventoryObject* o : before)
      if (keep(o)) pool.push_back(o);
    return PickOne(pool);
  };
  // With a limit of 100, 99 objects before and three ordinary fresh ones, the first fits, and the
  // second and third each push one out. An earlier fresh object may be the one chosen, since it
  // has joined `before` by then.
  for (InventoryObject* n : fresh) {
    InventoryObject* victim = nullptr;
    if (IsZombie(n->templateName())) {
      if (count([](InventoryObject* o) { return IsZombie(o->templateName()); }) >= MAX_ZOMBIES) victim = n;
    } else if (n->IsVehicle()) {
      // The first pick only tests that a free vehicle exists; the second draws the victim from the
      // same unchanged pool, so it cannot be null.
      if (count([](InventoryObject* o) { return o->IsVehicle(); }) >= arena.maxVehiclesCount)
        victim = pick(FreeVehicle) ? pick(FreeVehicle) : n;
    } else if (static_cast<int>(before.size()) >= arena.maxInvObjectsCount) {
      victim = pick(Evictable);
    }
    if (victim) {
      out.push_back(victim);
      // Dropping the victim at once lowers the counts for the next newcomer and keeps it from
      // being picked twice.
      std::erase(before, victim);
    }
    // A refused newcomer never joins `before`, so it uses up no place.
    if (victim != n) before.push_back(n);
  }
  return out;
}

std::vector<InventoryItemData> SandboxWorld::Snapshot() {
  std::vector<InventoryItemData> out;
  for (InventoryObject* o : Objects()) out.push_back(o->Record());
  return out;
}

std::vector<InventoryItemData> SandboxWorld::Restorable(const std::vector<InventoryItemData>& items,
                                                        const SandboxArena& arena,
                                                        std::vector<std::string>* problems) {
  std::vector<InventoryItemData> out;
  int vehicles = 0;
  auto report = [problems](size_t i, const std::string& name, const std::string& why) {
    if (problems) problems->push_back("object " + std::to_string(i + 1) + " (" + name + ") " + why);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const InventoryItemData& item = items[i];
    if (const char* why = RecordProblem(item, arena)) {
      report(i, item.templateName, why);
      continue;
    }
    // Find cannot return null here, since RecordProblem rejected unknown templates.
    bool vehicle = InventoryTemplates::Find(item.templateName)->vehicle.has_value();
    // Records are taken in saved order, so the earliest win. Once the vehicle limit is full, later
    // vehicles are reported while other records still pass until the total is reached.
    if (static_cast<int>(out.size()) >= arena.maxInvObjectsCount ||
        (vehicle && vehicles >= arena.maxVehiclesCount)) {
      report(i, item.templateName, "is over the map's limit");
      continue;
    }
    vehicles += vehicle;
    out.push_back(item);
  }
  return out;
}

int SandboxWorld::Restore(const std::vector<InventoryItemData>& items) {
  std::vector<std::string> problems;
  int spawned = 0;
  // Limits are counted among the records alone, not against objects already in the room. A null
  // from Instantiate is simply not counted.
  for (const InventoryItemData& item : Restorable(items, SandboxSeams::Current().arena, &problems))
    spawned += Network::Instantiate(item.templateName, item.pos, Quaternion::Euler(item.rot), 0,
                                    InventoryTemplates::SpawnData()) != nullptr;
  for (const std::string& p : problems) Log::Warn("saved world: " + p + "; left out");
  return spawned;
}

}  // namespace bf
