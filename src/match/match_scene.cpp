#include "match/match_scene.h"

#include <memory>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "content/content_scenes.h"
#include "content/map_object_table.h"
#include "content/map_rules.h"
#include "content/map_scene.h"
#include "data/game_types.h"
#include "data/match_state.h"
#include "economy/ads_canvas.h"
#include "match/arena_script.h"
#include "match/battle_royale_lobby.h"
#include "match/battle_royale_safe_zone.h"
#include "match/capture_flag_mode_manager.h"
#include "match/chat_controller.h"
#include "match/device_dressing.h"
#include "match/flag.h"
#include "match/flag_point.h"
#include "match/game_controller.h"
#include "match/loot_box.h"
#include "match/multiplayer_controller.h"
#include "match/zombie_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "sandbox/inventory_templates.h"
#include "sandbox/player_inventary_manager.h"
#include "sandbox/sandbox_seams.h"
#include "vehicles/car_input_controller.h"
#include "vehicles/vehicle_templates.h"
#include "weapons/ammo_generator.h"
#include "weapons/damage_reciver2.h"
#include "weapons/hazard_templates.h"
#include "weapons/weapons_pool_manager.h"
#include "weapons/weapons_seams.h"

namespace bf {

namespace {

// The map's document (read once per process and shared by every device), or a flat stand-in
// arena when the document was refused.
std::shared_ptr<const content::MapDocument> MapDocumentOf(const std::string& mapID) {
  if (auto doc = content::MapDocumentFor(mapID)) return doc;
  Log::Error("map " + mapID + " was refused; the match is played on a flat stand-in arena");
  return std::make_shared<const content::MapDocument>(content::FallbackMapDocument(mapID));
}

void AddArenaScript(GameObject& root, const content::MapDocument& doc) {
  auto* arena = root.AddComponent<ArenaScript>();
  arena->maxInvObjectsCount = doc.arena.maxInvObjectsCount;
  arena->maxVehiclesCount = doc.arena.maxVehiclesCount;
  arena->isNavMeshArena = doc.arena.isNavMeshArena;
  for (int category : doc.arena.allowedInvCategories)
    if (auto c = EnumFromInt<InventoryCategoryType>(category)) arena->allowedInvCategories.push_back(*c);
}

// The box that holds the map's solid geometry, with room to build above and around it.
Bounds MapSpace(const content::MapDocument& doc) {
  Bounds box;
  bool first = true;
  for (const content::MapPrimitive& p : doc.geometry) {
    if (!p.solid) continue;
    float reach = p.size.magnitude() * 0.5f;  // whatever the primitive's rotation
    Vector3 lo = p.position - Vector3::one() * reach, hi = p.position + Vector3::one() * reach;
    box = first ? Bounds::FromMinMax(lo, hi)
                : Bounds::FromMinMax(Vector3::Min(box.min(), lo), Vector3::Max(box.max(), hi));
    first = false;
  }
  if (first) return {};
  return Bounds::FromMinMax(box.min() - Vector3{20, 10, 20}, box.max() + Vector3{20, 100, 20});
}

// The map's sandbox rules, as the sandbox sees them.
void SetSandboxArena(const content::MapDocument& doc) {
  SandboxArena& arena = SandboxSeams::Current().arena;
  arena = {};
  arena.maxInvObjectsCount = doc.arena.maxInvObjectsCount;
  arena.maxVehiclesCount = doc.arena.maxVehiclesCount;
  for (int category : doc.arena.allowedInvCategories)
    if (auto c = EnumFromInt<InventoryCategoryType>(category)) arena.allowedInvCategories.push_back(*c);
  arena.bounds = MapSpace(doc);
}

void AddGameController() {
  GameObject* go = GameObject::Create("GameController");
  go->AddComponent<NetworkView>()->SetSceneViewID(GameController::SCENE_VIEW_ID);
  go->AddComponent<GameController>();
}

// Zombie survival brings the wave clock and the spawner.
void AddZombieManager() {
  if (MatchState::Current().gameType != GameMode::ZombieSurvival) return;
  GameObject* go = GameObject::Create("ZombieManager");
  go->AddComponent<NetworkView>()->SetSceneViewID(ZombieManager::SCENE_VIEW_ID);
  go->AddComponent<ZombieManager>();
}

TeamID TeamOf(int team) { return team == 1 ? TeamID::TeamA : team == 2 ? TeamID::TeamB : TeamID::None; }

void AddSceneView(GameObject& go, int id) { go.AddComponent<NetworkView>()->SetSceneViewID(id); }

void MakeFlag(GameObject& go, TeamID team) {
  AddSceneView(go, Flag::SCENE_VIEW_ID_BASE + (team == TeamID::TeamB ? 1 : 0));
  go.AddComponent<Flag>()->myTeam = team;
}

void MakeLootBox(GameObject& go, int number) {
  AddSceneView(go, LootBox::SCENE_VIEW_ID_BASE + number);
  go.AddComponent<BoxCollider>(Vector3{1.2f, 1.0f, 0.9f}, Vector3{0, 0.5f, 0});
  go.AddComponent<DamageReciver2>();
  auto* box = go.AddComponent<LootBox>();
  if (Transform* crate = go.transform()->Find("Crate")) box->crate.Reset(crate->gameObject());
}

// The placed objects the modes play with: flags and their points, loot boxes. Their network
// views are numbered in the map's order, the same on every device.
void AddModeObjects(GameObject& root, const content::MapDocument& doc) {
  GameObject* mode = GameObject::Create("CaptureFlagModeManager", root.transform());
  AddSceneView(*mode, CaptureFlagModeManager::SCENE_VIEW_ID);
  mode->AddComponent<CaptureFlagModeManager>();
  GameObject::Create("BattleRoyaleLobby", root.transform())->AddComponent<BattleRoyaleLobby>();
  GameObject::Create("BattleRoyaleSafeZone", root.transform())->AddComponent<BattleRoyaleSafeZone>();
  Transform* placed = root.transform()->Find(content::map_parts::OBJECTS);
  if (!placed) return;
  int lootBoxes = 0;
  for (size_t i = 0; i < doc.objects.size() && i < static_cast<size_t>(placed->childCount()); ++i) {
    const content::PlacedObject& o = doc.objects[i];
    GameObject& go = *placed->GetChild(static_cast<int>(i))->gameObject();
    if (o.templateName == content::FLAG_TEMPLATE && TeamOf(o.team) != TeamID::None)
      MakeFlag(go, TeamOf(o.team));
    else if (o.templateName == content::FLAG_POINT_TEMPLATE)
      go.AddComponent<FlagPoint>()->team = TeamOf(o.team);
    else if (o.templateName == content::LOOT_BOX_TEMPLATE)
      MakeLootBox(go, lootBoxes++);
  }
}

// The match as the weapons see it: the local player's character of the scene's controller.
struct WeaponsMatch : IWeaponsMatch {
  int OurPlayerViewID() const override {
    GameController* gc = GameController::instance();
    return gc && gc->OurPlayer ? gc->OurPlayer->ViewId() : 0;
  }
};

// The match-wide projectile and hit-effect pools, and the weapons' link to the match.
void AddWeaponsPools() {
  GameObject::Create("WeaponsPoolManager")->AddComponent<WeaponsPoolManager>();
  WeaponsSeams::Current().match = &Device::Current().Get<WeaponsMatch>();
}

// The bonus spawner on the map's bonus points (off in battle royale, whose loot comes from
// the boxes).
void AddAmmoGenerator(GameObject& mapRoot) {
  GameObject* go = GameObject::Create("AmmoGenerator");
  go->AddComponent<NetworkView>()->SetSceneViewID(AmmoGenerator::SCENE_VIEW_ID);
  auto* generator = go->AddComponent<AmmoGenerator>();
  Transform* points = mapRoot.transform()->Find(content::PointSetContainerName(content::PointSet::Bonus));
  generator->bonusPointsContainer.Reset(points ? points->gameObject() : nullptr);
  GameMode mode = MultiplayerController::gameType();
  generator->battleRoyale = mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams;
  generator->lootItems = hazard_templates::LootTemplateNames();
}

}  // namespace

void BuildMatchScene(const std::string& mapID) {
  std::shared_ptr<const content::MapDocument> shared = MapDocumentOf(mapID);
  const content::MapDocument& doc = *shared;
  World& world = Device::Current().world();
  world.BeginBuild();  // the registry collects its points once the whole map exists
  GameObject* root = content::BuildMapScene(doc, content::MapObjectTable::Default());
  OptimizeMapForDevice(*root);
  AddArenaScript(*root, doc);
  SetSandboxArena(doc);
  AssignSceneVehicleViews(*root);
  hazard_templates::AssignSceneHazardViews(*root);
  GameObject::Create("CarInputController")->AddComponent<CarInputController>();
  AddModeObjects(*root, doc);
  AddGameController();
  AddZombieManager();
  AddWeaponsPools();
  AddAmmoGenerator(*root);
  world.EndBuild();
}

void RegisterMatchScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Every character in a match carries the chat.
  // Every character in a match carries the chat and the sandbox's hands.
  CharacterTemplates::AddExtraPart([](GameObject& go) {
    go.AddComponent<ChatController>();
    go.AddComponent<PlayerInventaryManager>();
  });
  CharacterTemplates::RegisterAll();
  RegisterVehicleTemplates();
  InventoryTemplates::RegisterAll();
  AdsCanvas::RegisterTemplate();
  for (const auto& [map, name] : EnumNames<MapID>::values) {
    std::string scene(name);
    SceneManager::Register(scene, [scene] { BuildMatchScene(scene); });
  }
}

bool IsMapSceneName(const std::string& sceneName) { return ParseEnum<MapID>(sceneName).has_value(); }

void BuildInEveryMapScene(bool& hooked, std::function<void()> build) {
  if (hooked) return;
  hooked = true;
  Device& device = Device::Current();
  device.scenes().sceneLoaded.Subscribe([&device, build](const std::string& name) {
    if (!IsMapSceneName(name)) return;
    Device::Scope scope(device);
    build();
  });
  if (IsMapSceneName(device.scenes().activeScene())) build();
}

}  // namespace bf
