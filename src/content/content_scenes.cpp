#include "content/content_scenes.h"

#include <map>
#include <vector>

#include "content/content_paths.h"
#include "content/item_models.h"
#include "content/map_loader.h"
#include "content/map_scene.h"
#include "content/menu_stage.h"
#include "content/model_kit.h"
#include "content/palette.h"
#include "content/view_camera.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/mesh_renderer.h"

namespace bf::content {

namespace {

constexpr const char* ITEM_VIEW_SCENE = "ItemView";  // the menu stage alone

// Process-wide like the scene registry: documents are immutable once read.
std::vector<MapSceneExtension>& MapExtensions() {
  static std::vector<MapSceneExtension> list;
  return list;
}
std::vector<MenuSceneExtension>& MenuExtensions() {
  static std::vector<MenuSceneExtension> list;
  return list;
}
std::map<std::string, std::shared_ptr<const MapDocument>>& Cache() {
  static std::map<std::string, std::shared_ptr<const MapDocument>> cache;
  return cache;
}

// `withExtensions` off: the map or stage alone, as the looking tools show it (no match screen,
// no menu panels over it).
// Puffy clouds in a wide ring high over the map, so no sky is one flat colour. Each map gets its
// own sky: the layout follows from the map's name.
void AddClouds(GameObject& root, const std::string& mapID) {
  constexpr int CLOUDS = 16;
  uint32_t h = 2166136261u;
  for (char c : mapID) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  auto next = [&h] {
    h = h * 1664525u + 1013904223u;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
  };
  GameObject* sky = AddPivot(root, "Clouds", {0, 0, 0});
  for (int i = 0; i < CLOUDS; ++i) {
    float angle = (i + next() * 0.6f) * 2.0f * Mathf::PI / CLOUDS;
    float distance = 170.0f + next() * 160.0f;
    Vector3 at{std::sin(angle) * distance, 70.0f + next() * 45.0f, std::cos(angle) * distance};
    GameObject* cloud = AddPivot(*sky, "Cloud", at, {0, next() * 360.0f, 0});
    int puffs = 3 + static_cast<int>(next() * 3.0f);
    float scale = 14.0f + next() * 12.0f;
    for (int p = 0; p < puffs; ++p) {
      float x = (p - (puffs - 1) * 0.5f) * scale * 0.7f;
      float s = scale * (p == puffs / 2 ? 1.25f : 0.8f + next() * 0.3f);
      GameObject* puff =
          AddPart(*cloud, "Puff",
                  {ShapeKind::Sphere, {x, s * 0.1f, next() * 4.0f}, {s * 1.3f, s * 0.75f, s}, palette::Snow});
      if (auto* r = puff->GetComponent<MeshRenderer>()) {
        r->material = Material::Glow(palette::Snow, 0.55f);
        r->castShadows = false;
      }
    }
  }
}

void BuildMap(const std::string& id, bool withExtensions = true) {
  std::shared_ptr<const MapDocument> doc = MapDocumentFor(id);
  MapDocument fallback;
  if (!doc) {
    Log::Error("map " + id + " could not be read; using a bare arena");
    fallback = FallbackMapDocument(id);
  }
  const MapDocument& used = doc ? *doc : fallback;
  GameObject* root = BuildMapScene(used, MapObjectTable::Default());
  ApplyLook(used.look);
  AddClouds(*root, used.mapID);
  if (withExtensions)
    for (auto& ext : MapExtensions()) ext(*root, used);
}

GameObject* BuildStage(bool withExtensions) {
  GameObject* stage = BuildMenuStage();
  MapLook look;
  look.sky = Color::FromRGB(0xCDE7FF);
  ApplyLook(look);
  if (Transform* cam = stage->transform()->Find(menu_parts::CAMERA_POINT))
    PlaceViewCamera(cam->position(), cam->position() + cam->forward(), 45.0f);
  if (withExtensions)
    for (auto& ext : MenuExtensions()) ext(*stage);
  return stage;
}

void BuildMenu() { BuildStage(true); }

}  // namespace

GameObject* BuildMenuBackdrop() { return BuildStage(true); }

void AddMapSceneExtension(MapSceneExtension extension) { MapExtensions().push_back(std::move(extension)); }
void AddMenuSceneExtension(MenuSceneExtension extension) { MenuExtensions().push_back(std::move(extension)); }

std::shared_ptr<const MapDocument> MapDocumentFor(const std::string& mapID) {
  auto it = Cache().find(mapID);
  if (it != Cache().end()) return it->second;
  std::string path = AssetPath("maps/" + mapID + ".json");
  ProblemList problems(path);
  std::set<std::string> known = MapObjectTable::Default().Names();
  auto doc = MapLoader::LoadFile(path, problems, {&known, true});
  problems.Log();
  std::shared_ptr<const MapDocument> shared;
  if (doc && doc->mapID != mapID)
    Log::Error(path + ": the document is for map " + doc->mapID);
  else if (doc)
    shared = std::make_shared<const MapDocument>(std::move(*doc));
  Cache()[mapID] = shared;
  return shared;
}

void ClearMapCache() { Cache().clear(); }

void RegisterMapScenes() {
  for (const char* id : names::MAP_IDS) {
    std::string name = id;
    SceneManager::Register(name, [name] { BuildMap(name); });
  }
}

void RegisterMenuScene() {
  SceneManager::Register("MainMenu", [] { BuildMenu(); });
}

bool SetUpMapView(const std::string& mapID) {
  if (names::IndexOf(names::MAP_IDS, mapID) < 0) {
    Log::Error("no map named " + mapID);
    return false;
  }
  SceneManager::Register(mapID, [mapID] { BuildMap(mapID, false); });
  if (!Device::Current().scenes().LoadNow(mapID)) return false;
  std::shared_ptr<const MapDocument> doc = MapDocumentFor(mapID);
  MapView view = doc ? doc->view : FallbackMapDocument(mapID).view;
  PlaceViewCamera(view.position, view.lookAt, view.fieldOfView);
  return true;
}

bool SetUpItemView(const std::string& itemId) {
  if (!ItemModels::Default().Find(itemId)) {
    Log::Error("no catalog item " + itemId);
    return false;
  }
  SceneManager::Register(ITEM_VIEW_SCENE, [] { BuildStage(false); });
  if (!Device::Current().scenes().LoadNow(ITEM_VIEW_SCENE)) return false;
  GameObject* stage = Device::Current().world().Find(menu_parts::ROOT);
  const ItemModel* model = ItemModels::Default().Find(itemId);
  // Small hand-held things turn on the raised pivot, shown larger; the rest stand on the stage.
  bool small = model->family == ModelFamily::Weapon || model->family == ModelFamily::Wheel;
  Transform* pivot =
      stage ? stage->transform()->Find(small ? menu_parts::ITEM_PIVOT : menu_parts::PLAYER_PIVOT) : nullptr;
  if (!pivot) return false;
  GameObject* item = GameObject::Create(itemId, pivot);
  if (small) item->transform()->SetLocalScale(Vector3::one() * 2.5f);
  if (model->family == ModelFamily::Vehicle) {
    item->transform()->SetLocalEulerAngles({0, 35, 0});
    item->transform()->SetLocalScale(Vector3::one() * 0.7f);
  }
  ItemModels::Default().Build(*item, itemId);
  return true;
}

GameObject* ViewCamera() { return FindOrCreateViewCamera(); }

}  // namespace bf::content
