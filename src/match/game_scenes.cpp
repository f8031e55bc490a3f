/*
 * Supplies the builders for the boot scene, the menu scene and bare map scenes, and hands them to
 * the scene manager by name. A name that already has a builder is skipped, so whatever was
 * registered earlier wins; a richer scene therefore has to be registered first.
 */
#include "match/game_scenes.h"

#include "data/data_model.h"
#include "data/game_types.h"
#include "data/local_store.h"
#include "data/storage_controller.h"
#include "match/boot_loader.h"
#include "match/device_dressing.h"
#include "match/loading_scene.h"
#include "match/multiplayer_controller.h"
#include "match/network_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "services/localization_manager.h"

namespace bf {

namespace {

// Creates a new object on every call without looking for an earlier one, so T itself has to deal
// with copies.
template <class T>
T* Singleton(const char* name) {
  return GameObject::Create(name)->AddComponent<T>();
}

void BuildBootScene() {
  GameObject* boot = GameObject::Create("BootLoader");
  boot->AddComponent<BootLoader>();
  AddFrameRateFixer(*boot);
}

void BuildMenuScene() {
  BuildMenuSingletons();
  GameObject* canvas = GameObject::Create(scene_names::MENU_CANVAS);
  GameObject* overlay = GameObject::Create(scene_names::LOADING);
  GameObject* window = GameObject::Create("LoadingWindow", overlay->transform());
  // Starts hidden; LoadingScene::Awake shows it only when no DataModel exists. The canvas is not a
  // child of the overlay, so it can stay when the overlay is destroyed.
  window->SetActive(false);
  auto* loading = overlay->AddComponent<LoadingScene>();
  loading->myWindow = window;
  loading->menuSceneCanvas = canvas;
}

}  // namespace

void BuildMenuSingletons() {
  World& world = Device::Current().world();
  world.BeginBuild();  // all of them exist before the first one wakes
  Singleton<DataModel>("DataModel");
  Singleton<StorageController>("StorageController");
  Singleton<LocalStore>("LocalStore");
  Singleton<LocalizatioManager>("LocalizatioManager");
  Singleton<MultiplayerController>("MultiplayerController");
  Singleton<NetworkManager>("NetworkManager");
  world.EndBuild();
}

void RegisterBootAndMenuScenes() {
  RegisterMenuDressingForDevice();
  if (!SceneManager::Exists(scene_names::BOOT)) SceneManager::Register(scene_names::BOOT, BuildBootScene);
  if (!SceneManager::Exists(scene_names::MAIN_MENU))
    SceneManager::Register(scene_names::MAIN_MENU, BuildMenuScene);
}

void RegisterMapSceneFallbacks() {
  for (const auto& [map, name] : EnumNames<MapID>::values) {
    // The builder runs after this loop has moved on, so it captures its own copy of the name.
    std::string scene(name);
    if (!SceneManager::Exists(scene)) SceneManager::Register(scene, [scene] { GameObject::Create(scene); });
  }
}

}  // namespace bf
