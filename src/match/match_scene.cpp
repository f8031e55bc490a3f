#include "match/match_scene.h"

#include <memory>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "content/content_scenes.h"
#include "content/map_object_table.h"
#include "content/map_scene.h"
#include "data/game_types.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/net/network_view.h"
#include "vehicles/car_input_controller.h"
#include "vehicles/vehicle_templates.h"
#include "weapons/ammo_generator.h"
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

void AddGameController() {
  GameObject* go = GameObject::Create("GameController");
  go->AddComponent<NetworkView>()->SetSceneViewID(GameController::SCENE_VIEW_ID);
  go->AddComponent<GameController>();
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
  AddArenaScript(*root, doc);
  AssignSceneVehicleViews(*root);
  hazard_templates::AssignSceneHazardViews(*root);
  GameObject::Create("CarInputController")->AddComponent<CarInputController>();
  AddGameController();
  AddWeaponsPools();
  AddAmmoGenerator(*root);
  world.EndBuild();
}

void RegisterMatchScenes() {
  static bool done = false;
  if (done) return;
  done = true;
  CharacterTemplates::RegisterAll();
  RegisterVehicleTemplates();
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
