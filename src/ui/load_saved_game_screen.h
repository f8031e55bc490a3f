// The saved-games page of the menu: one row per saved world (its title, Open and Delete) and
// the mode chooser. Opening reads the world, picks its map and creates a room named by the
// title, which starts with the world's objects; a world that cannot be read says why and stays
// on the list untouched.
#pragma once

#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/object.h"
#include "ui/base_screen.h"

namespace bf {

class GameModeSelectionMenu;
class GameObject;
class RectTransform;
class Text;
class Transform;

class LoadSavedGameScreen : public BaseScreen {
 public:
  static constexpr int MAX_PLAYERS = 10;

  Ref<RectTransform> container;
  Ref<GameModeSelectionMenu> gameModeSelectionMenu;
  std::vector<Ref<GameObject>> rows;
  Ref<Text> emptyNote, message;
  GameMode mode = GameMode::Sandbox;

  void BuildList();
  void GameModeSelected(GameMode chosen);
  // False (with the reason on the page) when the world cannot be opened.
  bool LoadGame(const std::string& title);
  void RemoveGame(const std::string& title);

  void Start() override;
  void OnShow() override;
};

LoadSavedGameScreen* BuildLoadSavedGameScreen(Transform* canvas);

}  // namespace bf
