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
  Ref<Text> playerName;
  Ref<Text> score;
  Ref<Image> background;
  Color highlightColor = Color::FromRGB(0xFFD84D);

  void SetPlayerName(const std::string& name);
  void SetScore(int value);
  // Our own row.
  void Highlight();

  static PlayerDeathmatchListItem* Create(Transform* parent);
};

}  // namespace bf
