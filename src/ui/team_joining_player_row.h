// A row of the team-selection panel: a player already in one of the teams.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Text;
class Transform;

class TeamJoiningPlayerRow : public Component {
 public:
  Ref<Text> playerName;
  Ref<Text> fragsCount;

  void SetPlayerName(const std::string& name);
  void SetFragsCount(int frags);

  // A row under `parent` in the panels' look.
  static TeamJoiningPlayerRow* Create(Transform* parent);
};

}  // namespace bf
