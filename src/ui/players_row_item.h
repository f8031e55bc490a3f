// A row of the player list: a player's name and personal score.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Image;
class Text;
class Transform;

class PlayersRowItem : public Component {
 public:
  Ref<Text> playerName;
  Ref<Text> score;
  Ref<Image> background;
  Color highlightColor = Color::FromRGB(0xFFD84D);

  void SetPlayerName(const std::string& name);
  void SetScore(int value);
  void Highlight();

  static PlayersRowItem* Create(Transform* parent);
};

}  // namespace bf
