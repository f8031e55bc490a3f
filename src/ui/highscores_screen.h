// The records page: the player's level, multiplayer wins, kills over every match and best
// zombie-survival score.
#pragma once

#include "platform/core/object.h"
#include "ui/base_screen.h"

namespace bf {

class Text;
class Transform;

class HighscoresScreen : public BaseScreen {
 public:
  Ref<Text> levelValue, winsValue, killsValue, survivalValue;

  // Our kills over every match (counted as the match credits them).
  static int TotalKills();
  static void CountOurKills();

  void OnShow() override;
};

HighscoresScreen* BuildHighscoresScreen(Transform* canvas);

}  // namespace bf
