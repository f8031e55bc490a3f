/*
 * Lists the other players and lets the master client make one of them leave the room. A press
 * travels from OnKickClick as a remote call to every device, where KickPlayer checks the sender
 * before it looks at the target. Only the device that owns the target's view goes on to show the
 * notice and leave. Awake must find a NetworkView on the same object, or presses send nothing.
 */
#include "ui/kick_out_window.h"

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "ui/kick_out_list_row.h"
#include "ui/match_panels_kit.h"

namespace bf {

void KickOutWindow::Awake() {
  view_ = GetComponent<NetworkView>();
  if (!view_) {
    Log::Error("KickOutWindow without a network view: kicks cannot be sent or heard");
    return;
  }
  view_->RegisterRPC(KICK_PLAYER_RPC, this,
                     [this](int viewId, NetMessageInfo info) { KickPlayer(viewId, info); });
}

void KickOutWindow::CreatePlayersList() {
  if (GameObject* w = window.get()) w->SetActive(true);
  RectTransform* container = rowsContainer.get();
  if (!container) return;
  panel_kit::ClearRows(container->transform());
  GameController* gc = GameController::instance();
  if (!gc) return;
  int index = 0;
  for (CharacterMotor* p : gc->Players) {
    if (!p || p->IsMine()) continue;
    KickOutListRow* row = KickOutListRow::Create(container->transform());
    // Numbers follow the rows shown, so skipping our own character leaves no gap: with ourselves
    // second of three, the others get 1 and 2.
    row->SetIndex(++index);
    row->SetPlayerName(p->playerInfo.name);
    // An id, not the pointer: the character may be gone by the time of the press.
    int viewId = p->ViewId();
    if (Button* b = row->kickButton.get()) b->onClick.Subscribe(b, [this, viewId] { OnKickClick(viewId); });
  }
}

void KickOutWindow::Close() {
  if (GameObject* w = window.get()) w->SetActive(false);
}

void KickOutWindow::OnKickClick(int viewId) {
  if (!view_ || !Network::isMasterClient()) return;
  view_->RPC(KICK_PLAYER_RPC, RpcTarget::All, viewId);
}

bool KickOutWindow::FromMasterClient(const NetMessageInfo& info) const {
  const NetRoom* room = Network::room();
  // With no room the answer is no. The room is asked on arrival, so a call from a master client
  // replaced since is ignored.
  return room && info.sender.actorNumber == room->masterClientId;
}

void KickOutWindow::KickPlayer(int viewId, const NetMessageInfo& info) {
  if (!FromMasterClient(info)) {
    Log::Warn("\"KickPlayer\" from actor " + std::to_string(info.sender.actorNumber) +
              ", who is not the master client; ignored");
    return;
  }
  NetworkView* target = Network::GetView(viewId);
  if (!target || !target->isMine()) return;
  Log::Info("kicked out of the room by the master client");
  if (GameObject* alert = kickedMeAlert.get()) alert->SetActive(true);
  Invoke("LeaveRoom", LEAVE_DELAY, [] { Network::LeaveRoom(); });
}

}  // namespace bf
