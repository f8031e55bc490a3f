// The battle royale's waiting panel: how many characters are in the room out of how many it
// takes, a "get ready" line once the drop is coming, and gone when everyone is dropped in.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class Text;

class BattleRoyaleLobbyWaitingPanel : public Component {
 public:
  static BattleRoyaleLobbyWaitingPanel* instance();

  Ref<Text> maxPlayersText, currentPlayersText;
  Ref<Text> hintText;  // when the drop begins without a full room
  Ref<GameObject> GO;  // the "get ready" line
  Ref<GameObject> window;
  bool isWaiting = true;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(bool show);
};

}  // namespace bf
