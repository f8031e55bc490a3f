// The player list opened from the match screen: every player with his personal score, most
// kills first, in two team lists during a team fight and in one list otherwise.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class PlayersRowItem;
class RectTransform;

class PlayersListWidget : public Component {
 public:
  Ref<RectTransform> totalListContainer, myteamListContainer, enemyListContainer;
  std::vector<Ref<PlayersRowItem>> rows;

  void ShowPlayersList();
  void Close();

 private:
  void ShowLists(bool teams);
  void ClearRows();
};

}  // namespace bf
