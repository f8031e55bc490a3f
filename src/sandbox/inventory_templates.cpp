/*
 * Turns the catalog's inventory categories into templates the sandbox can spawn. The catalog is
 * read on first use and kept; RegisterAll then registers a builder for the plain items whose names
 * are still free and adds a finisher that puts the inventory record on objects Find knows by name.
 * Spawned objects carry the mark from SpawnData, by which IsInventorySpawn tells them from the
 * map's own.
 */
#include "sandbox/inventory_templates.h"

#include <algorithm>

#include "content/item_models.h"
#include "data/catalog_loader.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/net/network_transform_sync.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "sandbox/inventory_car_object.h"
#include "sandbox/inventory_object.h"
#include "sandbox/pet_follower.h"
#include "weapons/damage_reciver2.h"

namespace bf {

namespace {

constexpr const char* SPAWN_MARK = "inventory";
constexpr float DENSITY = 60.0f;  // kilograms per cubic metre of the catalog's box: light, throwable

std::vector<InventoryCategory> LoadCategories() {
  CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  // A catalog that fails to load gives an empty list, so Find returns null for every name and
  // RegisterAll registers no builders.
  if (!result.ok()) {
    for (const auto& p : result.problems) Log::Error(p.ToString());
    return {};
  }
  std::vector<InventoryCategory> out = std::move(result.content->InventoryCategories);
  for (InventoryCategory& category : out)
    for (size_t i = 0; i < category.items.size(); ++i) {
      // The id is the item's position in its category. It is one byte wide, so ids stay distinct
      // for up to 256 items.
      category.items[i]->id = static_cast<uint8_t>(i);
      category.items[i]->categoryId = category.id;
      category.items[i]->category = category.categoryType;
    }
  return out;
}

// Built by the sandbox itself: everything that is neither driven, ridden nor a zombie.
bool IsPlainObject(const InventoryObjectTemplate& item) {
  return !item.vehicle && item.kind != InventoryObjectKind::Zombie &&
         item.kind != InventoryObjectKind::Vehicle;
}

void CopyRecord(InventoryItem& record, const InventoryObjectTemplate& item) {
  record.id = item.id;
  record.categoryId = item.categoryId;
  record.category = item.category;
  record.hp = item.hp;
  record.SetTemplateName(item.templateName);
  record.size = item.size;
  // The fields below exist only on InventoryObject; a bare InventoryItem gets just the common ones
  // above.
  if (auto* object = dynamic_cast<InventoryObject*>(&record)) {
    object->isPhysicsObject = item.isPhysicsObject;
    object->isSelectable = item.isSelectable;
    object->raycastGroundForSpawnPoint = item.raycastGroundForSpawnPoint;
    object->itemIcon = item.itemIcon;
    object->ownPhysics = item.kind == InventoryObjectKind::Zombie;
  }
}

void BuildPlainObject(GameObject& go, const InventoryObjectTemplate& item) {
  if (!content::ItemModels::Default().Build(go, item.templateName))
    Log::Warn("sandbox: no model for " + item.templateName);
  go.AddComponent<NetworkView>();
  // Raised by half its height so that the box stands on the object's origin: a box 2 m tall
  // reaches from 0 to 2.
  go.AddComponent<BoxCollider>(item.size, Vector3{0, item.size.y * 0.5f, 0});
  go.AddComponent<DamageReciver2>();
  if (item.isPhysicsObject) {
    auto* rb = go.AddComponent<Rigidbody>();
    // A 1 x 1 x 1 box weighs 60 kg. One of 0.2 m a side would come to 0.48 kg, and the floor makes
    // it 2 kg.
    rb->SetMass(std::max(2.0f, item.size.x * item.size.y * item.size.z * DENSITY));
    rb->angularDrag = 0.3f;
    rb->drag = 0.05f;
    // Added only together with a body, because the follower moves the pet through its Rigidbody.
    if (item.kind == InventoryObjectKind::Pet) go.AddComponent<PetFollower>();
  }
  go.AddComponent<NetworkTransformSync>();
}

// Every catalog inventory template gets its record, whoever builds it.
void AddRecord(const std::string& name, GameObject& go) {
  const InventoryObjectTemplate* item = InventoryTemplates::Find(name);
  // Names outside the inventory are passed over, and an object that already has a record keeps it.
  if (!item || go.GetComponent<InventoryItem>()) return;
  InventoryItem* record = nullptr;
  if (item->vehicle && item->vehicle->vehicleType == VehicleType::Moto)
    record = go.AddComponent<InventoryMotoObject>();
  else if (item->vehicle)
    record = go.AddComponent<InventoryCarObject>();
  else
    record = go.AddComponent<InventoryObject>();
  CopyRecord(*record, *item);
}

}  // namespace

const std::vector<InventoryCategory>& InventoryTemplates::Categories() {
  // Built on the first call and never changed, so the item pointers that Find returns and
  // RegisterAll captures stay valid until the program ends.
  static const std::vector<InventoryCategory> categories = LoadCategories();
  return categories;
}

const InventoryObjectTemplate* InventoryTemplates::Find(const std::string& templateName) {
  // A linear search in catalog order; if two items share a template name, the first one wins.
  for (const InventoryCategory& category : Categories())
    for (const auto& item : category.items)
      if (item->templateName == templateName) return item.get();
  return nullptr;
}

void InventoryTemplates::RegisterAll() {
  static bool done = false;
  // A second run would add the finisher again.
  if (done) return;
  done = true;
  for (const InventoryCategory& category : Categories())
    for (const auto& item : category.items)
      if (IsPlainObject(*item) && !ObjectTemplates::Exists(item->templateName)) {
        // The builder keeps this pointer and reads the item each time an object is built. A name
        // that already has a template is skipped above, so another module's builder is not
        // replaced.
        const InventoryObjectTemplate* entry = item.get();
        ObjectTemplates::Register(entry->templateName,
                                  [entry](GameObject& go) { BuildPlainObject(go, *entry); });
      }
  ObjectTemplates::AddFinisher("sandbox", AddRecord);
}

bool InventoryTemplates::Spawnable(const InventoryObjectTemplate& item) {
  return ObjectTemplates::Exists(item.templateName);
}

NetArray InventoryTemplates::SpawnData() { return NetArray{NetValue(SPAWN_MARK)}; }

bool InventoryTemplates::IsInventorySpawn(const NetworkView* view) {
  // Objects belonging to the scene are ruled out before their data is looked at.
  if (!view || view->isSceneView()) return false;
  const NetArray& data = view->instantiationData();
  return !data.empty() && data.front().AsString() == SPAWN_MARK;
}

}  // namespace bf
