// The mode chooser of the create-game page: one button per mode, the chosen one marked; a
// choice is reported through OnGameModeSelected.
#pragma once

#include <functional>
#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class Transform;

class GameModeSelectionMenu : public Component {
 public:
  // Every mode a room can be made for, in the order the buttons show them.
  static const std::vector<GameMode>& Modes();

  std::function<void(GameMode)> OnGameModeSelected;

  void Select(GameMode mode);
  GameMode selected() const { return selected_; }
  Button* ButtonOf(GameMode mode) const;

  void Start() override;

 private:
  friend GameModeSelectionMenu* BuildGameModeSelectionMenu(Transform*, Vector2, float);
  std::vector<Ref<Button>> buttons_;
  GameMode selected_ = GameMode::PvP;
};

// A row of mode buttons centred at `position` of `parent`, `width` wide.
GameModeSelectionMenu* BuildGameModeSelectionMenu(Transform* parent, Vector2 position, float width);

}  // namespace bf
