// Registers the content's scenes (one per map, named by its MapID, and the "MainMenu" stage)
// and sets up the two viewing tools: a map seen from its vantage point and an item on the
// menu stage. Later game code adds its own objects to these scenes through the extensions.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/map_document.h"
#include "platform/core/game_object.h"

namespace bf::content {

// Called after a map's content is built, with the map root (MapInfo on it) and its document.
using MapSceneExtension = std::function<void(GameObject& mapRoot, const MapDocument& doc)>;
// Called after the menu stage is built, with its root.
using MenuSceneExtension = std::function<void(GameObject& stageRoot)>;

void AddMapSceneExtension(MapSceneExtension extension);
void AddMenuSceneExtension(MenuSceneExtension extension);

// Registers a scene builder under each of the eight MapID names. Documents are read from the
// assets folder on first load and kept; a refused document logs its problems and the scene
// becomes a small flat fallback arena.
void RegisterMapScenes();
// The menu stage with its sky and camera, and the menu extensions; returns the stage root.
GameObject* BuildMenuBackdrop();
// Registers "MainMenu" with the menu stage.
void RegisterMenuScene();
// The document a map scene is built from (loaded and checked once), or null when refused.
std::shared_ptr<const MapDocument> MapDocumentFor(const std::string& mapID);
void ClearMapCache();

// --view-map NAME: loads the map scene and puts the camera at the map's vantage point.
// False (with a log line) for a name that is no map.
bool SetUpMapView(const std::string& mapID);
// --view-item ID: loads "MainMenu" and shows the catalog item (skin, clothing, weapon,
// vehicle, wheel, bodyguard or sandbox object) on the stage. False for an unknown id.
bool SetUpItemView(const std::string& itemId);

// The camera object the view helpers place ("Main Camera"); created when absent.
GameObject* ViewCamera();

}  // namespace bf::content
