// The live free-for-all scoreboard: a row per character with its personal score, ours
// highlighted, kept in order of score as characters join, score and leave.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;
class PlayerDeathmatchListItem;
class RectTransform;

class DeathMatchPanel : public Component {
 public:
  Ref<RectTransform> listContainer;
  std::vector<std::pair<Ref<CharacterMotor>, Ref<PlayerDeathmatchListItem>>> list;

  void OnPlayerJoined(CharacterMotor* player);
  void OnPlayerDisconnected(CharacterMotor* player);
  void OnScoreChanged(CharacterMotor* player);

  void Awake() override;

 private:
  void Sort();
};

}  // namespace bf
