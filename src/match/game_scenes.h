// The game's scenes outside the maps: "Boot" (the boot component alone) and "MainMenu" (the
// long-lived singletons, the loading overlay and the menu canvas), plus stand-in map scenes
// for maps whose own scene is not registered.
#pragma once

namespace bf {

namespace scene_names {
inline constexpr const char* BOOT = "Boot";
inline constexpr const char* MAIN_MENU = "MainMenu";
inline constexpr const char* MENU_CANVAS = "MenuCanvas";
inline constexpr const char* LOADING = "LoadingScene";
}  // namespace scene_names

// Creates the menu scene's long-lived singletons, each on its own object: DataModel,
// StorageController, LocalStore, MultiplayerController, NetworkManager. The first of each
// survives scene changes; copies made when the menu is entered again remove themselves. A
// richer menu scene calls this from its own builder.
void BuildMenuSingletons();

// Registers "Boot" and "MainMenu" unless a builder exists already under that name.
void RegisterBootAndMenuScenes();

// Registers, for every map without a scene, a bare scene whose root is named after the map, so
// that joining a room always has a scene to load.
void RegisterMapSceneFallbacks();

}  // namespace bf
