// A row of the free-for-all and team-fight result tables: icon, name, kills, assists, deaths
// and personal score of one player.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Image;
class Text;
class Transform;

class TeamPlayerRowFinal : public Component {
 public:
  Ref<Image> playerIcon;
  Ref<Text> playerName, kills, killAssists, deaths, score;
  Ref<Image> background;
  Color highlightColor = Color::FromRGB(0xFFD84D);

  void SetPlayerName(const std::string& name);
  void SetKills(int value);
  void SetKillAssists(int value);
  void SetDeaths(int value);
  void SetScore(int value);
  void SetIcon(Color teamColor);
  // Every column of one player's standing.
  void Fill(const std::string& name, int killCount, int assists, int deathCount, int scoreValue);
  // Our own row: the background in `highlightColor`, every label bold.
  void Highlight();

  static TeamPlayerRowFinal* Create(Transform* parent);
};

}  // namespace bf
