// The create-game page: the mode, a map of that mode, how many players, the room's title and
// an optional password; Create makes the room and takes the player in.
#pragma once

#include <string>
#include <vector>

#include "data/game_types.h"
#include "platform/core/object.h"
#include "ui/base_screen.h"

namespace bf {

class Button;
class GameModeSelectionMenu;
class InputField;
class MapItemButton;
class Text;
class RectTransform;
class Transform;

class GameTypeSelectScreen : public BaseScreen {
 public:
  static constexpr int MAX_TITLE_LETTERS = 22;

  Ref<Text> playersCountLabel;
  Ref<InputField> gameTitleInput, passwordInput;
  Ref<RectTransform> mapsContainer;
  Ref<GameModeSelectionMenu> gameModeSelectionMenu;
  Ref<Button> plusButton, minusButton, createButton;
  std::vector<Ref<MapItemButton>> mapItems;
  int playersCount = 10;
  int maxPlayersCount = 10;

  void GameModeSelected(GameMode mode);
  void PlusUpPlayersCount();
  void MinusUpPlayersCount();
  void SelectMap(MapID map);
  void CreateGameBtnClick();
  // The room name a title becomes: "Game" and a number when empty, else at most 22 letters.
  static std::string RoomNameFor(const std::string& title);

  void Start() override;
  void OnShow() override;

 private:
  void BuildMapList();
  void ShowCount();
};

GameTypeSelectScreen* BuildGameTypeSelectScreen(Transform* canvas);

}  // namespace bf
