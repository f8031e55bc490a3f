/*
 * Maps a loot number to a pickup object. Table lists the catalog's weapons followed by the fixed
 * pickup templates, and Spawn rebuilds that list, uses the position in it to tell the two kinds
 * apart, and dresses the new object accordingly.
 */
#include "match/loot_drop.h"

#include "content/collision_attach.h"
#include "content/map_object_table.h"
#include "content/model_library.h"
#include "data/data_model.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace bf {

namespace {

// The heart is listed twice, so two indexes lead to it.
const char* const PICKUP_TEMPLATES[] = {"LifeHeartBonus", "GrenadeBonus", "AmmoBonus", "LifeHeartBonus"};
constexpr Vector3 PICKUP_SIZE{0.9f, 1.0f, 0.9f};

void BuildGun(GameObject& go, const std::string& gunId) {
  go.SetTag(LootDrop::GUN_TAG);  // the pickup gives the weapon its object is named after
  content::ModelParams look;
  look.style = gunId;
  content::ModelLibrary::Build(go, content::ModelFamily::Prop, "lootgun", look);
}

void BuildPickup(GameObject& go, const std::string& templateName) {
  const content::MapObjectEntry* entry = content::MapObjectTable::Default().Find(templateName);
  if (!entry) return;
  go.SetTag(entry->tag);
  content::ModelLibrary::Build(go, entry->family, entry->model, entry->params);
}

}  // namespace

std::vector<std::string> LootDrop::Table() {
  std::vector<std::string> table;
  // Without a DataModel the table holds the pickups alone. A weapon with an empty id takes no
  // index, so those after it move up.
  if (DataModel* model = DataModel::instance())
    for (const GunInfoMB& gun : model->gunInfos)
      if (!gun.gunInfo.gunId.empty()) table.push_back(gun.gunInfo.gunId);
  for (const char* t : PICKUP_TEMPLATES) table.emplace_back(t);
  return table;
}

GameObject* LootDrop::Spawn(int index, Vector3 position) {
  std::vector<std::string> table = Table();
  if (index < 0 || index >= static_cast<int>(table.size())) {
    Log::Warn("no loot number " + std::to_string(index));
    return nullptr;
  }
  const std::string& id = table[static_cast<size_t>(index)];
  // The pickups are the tail of the table: with 10 weapons it has 14 entries, and indexes 10 to 13
  // are pickups.
  bool pickup = static_cast<size_t>(index) >= table.size() - std::size(PICKUP_TEMPLATES);
  GameObject* go = GameObject::Create(id);
  go->transform()->SetPosition(position);
  if (pickup)
    BuildPickup(*go, id);
  else
    BuildGun(*go, id);
  content::AttachTriggerBox(*go, PICKUP_SIZE);
  return go;
}

}  // namespace bf
