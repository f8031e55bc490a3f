/*
 * Builds map and menu scenes and places the viewing camera in them. Loading a scene by name runs
 * its registered builder, which for a map fetches the document through a process-wide cache,
 * builds the objects, applies the look and then runs the extensions. The view helpers register the
 * scenes, load one at once and then place the camera or an item in it. Extensions must be added
 * before a scene is loaded, since its builder runs just those present at that time.
 */
#include "content/content_scenes.h"

#include <map>
#include <vector>

#include "content/content_paths.h"
#include "content/item_models.h"
#include "content/map_loader.h"
#include "content/map_scene.h"
#include "content/menu_stage.h"
#include "content/model_kit.h"
#include "content/view_camera.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"

namespace bf::content {

namespace {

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

void BuildMap(const std::string& id) {
  std::shared_ptr<const MapDocument> doc = MapDocumentFor(id);
  MapDocument fallback;
  if (!doc) {
    Log::Error("map " + id + " could not be read; using a bare arena");
    fallback = FallbackMapDocument(id);
  }
  // Refers to one of two locals that outlive the extension calls. Holding the shared pointer keeps
  // the document alive even if the cache is cleared meanwhile.
  const MapDocument& used = doc ? *doc : fallback;
  GameObject* root = BuildMapScene(used, MapObjectTable::Default());
  ApplyLook(used.look);
  // Extensions run last, in the order they were added, on a scene that is already built. None may
  // add another map extension here, as growing the vector would break this loop.
  for (auto& ext : MapExtensions()) ext(*root, used);
}

}  // namespace

GameObject* BuildMenuBackdrop() {
  GameObject* stage = BuildMenuStage();
  MapLook look;
  look.sky = Color::FromRGB(0xCDE7FF);
  ApplyLook(look);
  if (Transform* cam = stage->transform()->Find(menu_parts::CAMERA_POINT))
    PlaceViewCamera(cam->position(), cam->position() + cam->forward(), 45.0f);
  for (auto& ext : MenuExtensions()) ext(*stage);
  return stage;
}

namespace {
void BuildMenu() { BuildMenuBackdrop(); }
}  // namespace

void AddMapSceneExtension(MapSceneExtension extension) { MapExtensions().push_back(std::move(extension)); }
void AddMenuSceneExtension(MenuSceneExtension extension) { MenuExtensions().push_back(std::move(extension)); }

std::shared_ptr<const MapDocument> MapDocumentFor(const std::string& mapID) {
  auto it = Cache().find(mapID);
  // A refused document is cached as null, so this also stops it being read and logged again until
  // ClearMapCache.
  if (it != Cache().end()) return it->second;
  std::string path = AssetPath("maps/" + mapID + ".json");
  ProblemList problems(path);
  std::set<std::string> known = MapObjectTable::Default().Names();
  auto doc = MapLoader::LoadFile(path, problems, {&known, true});
  problems.Log();
  std::shared_ptr<const MapDocument> shared;
  // A readable file is still refused when its own id differs: maps/A.json declaring map B yields
  // null.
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
    // The lambda keeps its own copy of the name for when the scene is built later.
    SceneManager::Register(name, [name] { BuildMap(name); });
  }
}

void RegisterMenuScene() { SceneManager::Register("MainMenu", BuildMenu); }

bool SetUpMapView(const std::string& mapID) {
  if (names::IndexOf(names::MAP_IDS, mapID) < 0) {
    Log::Error("no map named " + mapID);
    return false;
  }
  RegisterMapScenes();
  if (!Device::Current().scenes().LoadNow(mapID)) return false;
  std::shared_ptr<const MapDocument> doc = MapDocumentFor(mapID);
  // The same fallback the scene builder uses, so the camera fits the arena that was built.
  MapView view = doc ? doc->view : FallbackMapDocument(mapID).view;
  PlaceViewCamera(view.position, view.lookAt, view.fieldOfView);
  return true;
}

bool SetUpItemView(const std::string& itemId) {
  // Checked before loading, so an unknown id leaves the current scene in place.
  if (!ItemModels::Default().Find(itemId)) {
    Log::Error("no catalog item " + itemId);
    return false;
  }
  RegisterMenuScene();
  if (!Device::Current().scenes().LoadNow("MainMenu")) return false;
  GameObject* stage = Device::Current().world().Find(menu_parts::ROOT);
  // Cannot be null: the id was found above in the same constant table.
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
