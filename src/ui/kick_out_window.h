// The master client's kick window: a numbered row for every other player, whose button asks
// every device to remove that player's character ("KickPlayer"). The device whose character
// it is shows a notice and leaves the room. Only the current master client's call counts.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/net/net_types.h"

namespace bf {

class GameObject;
class NetworkView;
class RectTransform;

class KickOutWindow : public Component {
 public:
  static constexpr int SCENE_VIEW_ID = 90;
  static constexpr float LEAVE_DELAY = 1.14f;
  static constexpr const char* KICK_PLAYER_RPC = "KickPlayer";

  Ref<GameObject> window;  // the list panel, shown by the kick button
  Ref<RectTransform> rowsContainer;
  Ref<GameObject> kickedMeAlert;

  // Opens the window with a fresh list.
  void CreatePlayersList();
  void Close();
  // A row's button: on the master client, asks everyone to remove that character.
  void OnKickClick(int viewId);
  // The remote call's handler.
  void KickPlayer(int viewId, const NetMessageInfo& info);

  void Awake() override;

 private:
  bool FromMasterClient(const NetMessageInfo& info) const;
  NetworkView* view_ = nullptr;
};

}  // namespace bf
