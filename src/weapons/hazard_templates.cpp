/*
 * Registers builders that turn a GameObject into a hazard, a pickup or a loot weapon. RegisterAll
 * passes the fixed table from Entries to ObjectTemplates, and RegisterLoot adds a template for
 * each weapon it is given. The table's builders take their looks from the map object table through
 * Look, then add colliders and behaviour. AssignSceneHazardViews works on objects already built
 * and numbers the hazards that have no network id yet.
 */
#include "weapons/hazard_templates.h"

#include <functional>

#include "content/map_object_table.h"
#include "content/model_kit.h"
#include "content/model_library.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "weapons/big_barrel_bomb.h"
#include "weapons/damage_reciver2.h"
#include "weapons/damage_zome.h"
#include "weapons/explodable_object.h"
#include "weapons/ground_mine.h"

namespace bf::hazard_templates {

namespace {

// The object's look from the map object table (tag included).
void Look(GameObject& go, const std::string& name) {
  const content::MapObjectEntry* e = content::MapObjectTable::Default().Find(name);
  if (!e) {
    // A missing entry is not fatal: the builder goes on to add colliders and components, but the
    // object gets no model or tag from here.
    Log::Warn("hazard template '" + name + "' has no entry in the map object table");
    return;
  }
  if (!e->tag.empty()) go.SetTag(e->tag);
  content::ModelLibrary::Build(go, e->family, e->model, e->params);
}

void ExplosiveProp(GameObject& go, const std::string& name, Vector3 size, float hp) {
  Look(go, name);
  go.AddComponent<NetworkView>();
  // The box is raised by half its height so that it stands on the object's origin: a height of 1.2
  // puts the centre at 0.6 and the bottom at 0.
  go.AddComponent<BoxCollider>(size, Vector3{0, size.y * 0.5f, 0});
  go.AddComponent<DamageReciver2>();
  go.AddComponent<ExplodableObject>()->_hp = hp;
}

void Mine(GameObject& go) {
  Look(go, "GroundMine");
  go.AddComponent<NetworkView>();
  // Radius 0.55 around height 0.3 reaches from 0.25 below the origin to 0.85 above it.
  go.AddComponent<SphereCollider>(0.55f, Vector3{0, 0.3f, 0})->SetIsTrigger(true);
  go.AddComponent<Rigidbody>()->SetIsKinematic(true);  // so that it meets hit boxes, which are triggers too
  auto* mine = go.AddComponent<GroundMine>();
  mine->type = BulletType::Grenade;
  mine->damage = 70;
  mine->damageRadius = 4;
}

void Zone(GameObject& go) {
  Look(go, "DamageZone");
  // One unit across and a little over head height; the placed scale sizes it.
  go.AddComponent<BoxCollider>(Vector3{1, 2.5f, 1}, Vector3{0, 1.25f, 0})->SetIsTrigger(true);
  go.AddComponent<Rigidbody>()->SetIsKinematic(true);
  go.AddComponent<DamageZome>();
}

// Shares its look and box size with the "ExplodableBarrel" prop, but has a body of mass 20 and its
// own bomb component, and adds no NetworkView.
void BarrelBomb(GameObject& go) {
  Look(go, "ExplodableBarrel");
  go.AddComponent<BoxCollider>(Vector3{0.8f, 1.2f, 0.8f}, Vector3{0, 0.6f, 0});
  go.AddComponent<Rigidbody>()->SetMass(20);
  auto* bomb = go.AddComponent<BigBarrelBomb>();
  bomb->type = BulletType::Grenade;
  bomb->damage = 80;
  bomb->damageRadius = 5;
}

// A pickup: its model and tag, and a trigger a character walks into.
void Bonus(GameObject& go, const std::string& name) {
  Look(go, name);
  go.AddComponent<BoxCollider>(Vector3{0.9f, 1.0f, 0.9f}, Vector3{0, 0.5f, 0})->SetIsTrigger(true);
}

struct Entry {
  std::string name;
  std::function<void(GameObject&)> build;
};

const std::vector<Entry>& Entries() {
  // Built on the first call and kept, so references to it stay valid. Names() follows this order.
  static const std::vector<Entry> entries = {
      {"ExplodableBarrel",
       [](GameObject& g) {
         ExplosiveProp(g, "ExplodableBarrel", {0.8f, 1.2f, 0.8f}, 40);
       }},
      {"ExplodableGasTank",
       [](GameObject& g) {
         ExplosiveProp(g, "ExplodableGasTank", {0.6f, 1.2f, 0.6f}, 25);
       }},
      {"GroundMine", Mine},
      {"DamageZone", Zone},
      {"BigBarrelBomb", BarrelBomb},
      {"AmmoBonus", [](GameObject& g) { Bonus(g, "AmmoBonus"); }},
      {"LifeHeartBonus", [](GameObject& g) { Bonus(g, "LifeHeartBonus"); }},
      {"SmokeGrenadeBonus", [](GameObject& g) { Bonus(g, "SmokeGrenadeBonus"); }},
      {"MolotovGrenadeBonus", [](GameObject& g) { Bonus(g, "MolotovGrenadeBonus"); }},
      {"GrenadeBonus", [](GameObject& g) { Bonus(g, "GrenadeBonus"); }},
  };
  return entries;
}

}  // namespace

void RegisterAll() {
  for (const Entry& e : Entries()) ObjectTemplates::Register(e.name, e.build);
}

namespace {

constexpr const char* LOOT_PREFIX = "LootGun_";

std::vector<std::string>& LootNames() {
  static std::vector<std::string> names;
  return names;
}

// The weapon floating over a glowing disc.
void Loot(GameObject& go, const LootLook& look) {
  go.SetTag("LootGun");
  content::ModelParams params;
  params.color = look.color;
  params.accent = look.accent;
  // The weapon hangs at height 0.6, the middle of the trigger box added below.
  GameObject* gun = content::AddPivot(go, "Gun", {0, 0.6f, 0});
  // Without a model the loot still gets its disc and trigger, so it can be found by touch.
  if (!content::ModelLibrary::Build(*gun, content::ModelFamily::Weapon, look.model, params))
    Log::Warn("loot of weapon '" + look.weaponId + "' has no model");
  content::AddPart(
      go, "Glow",
      {content::ShapeKind::Cylinder, {0, 0.02f, 0}, {1.1f, 0.04f, 1.1f}, Color::FromRGB(0xFFE9A0)});
  go.AddComponent<BoxCollider>(Vector3{1.0f, 1.2f, 1.0f}, Vector3{0, 0.6f, 0})->SetIsTrigger(true);
}

}  // namespace

void RegisterLoot(const std::vector<LootLook>& weapons) {
  // LootTemplateNames therefore lists just the latest call's weapons; templates registered by an
  // earlier call are not removed here.
  LootNames().clear();
  for (const LootLook& look : weapons) {
    std::string name = LOOT_PREFIX + look.weaponId;
    // The look is captured by value because the template can be built after the caller's list is
    // gone.
    ObjectTemplates::Register(name, [look](GameObject& g) { Loot(g, look); });
    LootNames().push_back(name);
  }
}

const std::vector<std::string>& LootTemplateNames() { return LootNames(); }

std::string WeaponIdOfLoot(const std::string& lootTemplate) {
  std::string prefix = LOOT_PREFIX;
  // A name without the prefix comes back unchanged, so a plain "smg" stays "smg".
  return lootTemplate.starts_with(prefix) ? lootTemplate.substr(prefix.size()) : lootTemplate;
}

void AssignSceneHazardViews(GameObject& root) {
  int next = FIRST_SCENE_HAZARD_ID;
  for (NetworkView* view : root.GetComponentsInChildren<NetworkView>(true)) {
    GameObject* go = view->gameObject();
    bool hazard = go->GetComponent<ExplodableObject>() || go->GetComponent<GroundMine>();
    // The counter moves only when an id is given. If the second of three hazards already has an
    // id, the first gets 600 and the third 601. Devices agree only if they start from the same
    // hierarchy and the same ids.
    if (hazard && view->viewID() == 0) view->SetSceneViewID(next++);
  }
}

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Entry& e : Entries()) out.push_back(e.name);
    return out;
  }();
  return names;
}

}  // namespace bf::hazard_templates
