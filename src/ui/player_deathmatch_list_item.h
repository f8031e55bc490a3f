// A row of the live free-for-all scoreboard: a player's name and personal score.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Image;
class Text;
class Transform;

class PlayerDeathmatchListItem : public Component {
 public:
  static constexpr float ROW_HEIGHT = 24.0f;
  static constexpr Color ROW_COLOR = {0.1f, 0.14f, 0.26f, 0.6f};
  static constexpr Color OWN_ROW_COLOR = {0.93f, 0.66f, 0.08f, 0.9f};

  Ref<Text> playerName;
  Ref<Text> score;
  Ref<Image> background;
  Color highlightColor = OWN_ROW_COLOR;

  void SetPlayerName(const std::string& name);
  void SetScore(int value);
  // Our own row.
  void Highlight();

  static PlayerDeathmatchListItem* Create(Transform* parent);
};

}  // namespace bf
