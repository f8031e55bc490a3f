// A row of the kick window: the player's number and name, and the button that removes him.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class Text;
class Transform;

class KickOutListRow : public Component {
 public:
  Ref<Text> indexText;
  Ref<Text> playerNameText;
  Ref<Button> kickButton;

  void SetIndex(int index);
  void SetPlayerName(const std::string& name);

  static KickOutListRow* Create(Transform* parent);
};

}  // namespace bf
