/*
 * Runs one room attempt at a time and mirrors its progress on an overlay. Enter keeps the caller's
 * failure handler and hands the attempt to a RoomEntry, which is created on first use. Its
 * StageChanged event comes back to ShowStage, which sets the window, the status line and the two
 * buttons to match.
 */
#include "ui/menu_join_overlay.h"

#include <utility>

#include "data/data_model.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

MenuJoinOverlay* MenuJoinOverlay::Find() {
  return Device::Current().world().FindObjectOfType<MenuJoinOverlay>();
}

RoomEntry& MenuJoinOverlay::entry() {
  // The entry is added and subscribed to once, so a stage change reaches ShowStage a single time
  // however often entry() is called. Until then entry_ is null and busy() is false.
  if (!entry_) {
    entry_ = gameObject()->AddComponent<RoomEntry>();
    entry_->StageChanged.Subscribe(this, [this](RoomEntry::Stage stage) { ShowStage(stage); });
  }
  return *entry_;
}

void MenuJoinOverlay::QuickJoin(GameMode mode, std::optional<MapID> map) {
  // A room made because none is open goes on `map`; an open room of the mode anywhere will do.
  Enter(mode, map, [mode](MultiplayerController& rooms) { rooms.JoinRandomRoom(mode); });
}

void MenuJoinOverlay::Enter(GameMode mode, std::optional<MapID> map, RoomEntry::RoomStep step,
                            FailureTaker taker) {
  // A request made during a running attempt is dropped, and the first attempt's taker stays in
  // place.
  if (busy()) return;
  taker_ = std::move(taker);
  entry().Enter(mode, map, std::move(step));
}

void MenuJoinOverlay::Retry() {
  if (entry_) entry_->Retry();
}

void MenuJoinOverlay::Close() {
  // With no attempt running this just hides the window, which also serves other waits.
  if (busy()) {
    MultiplayerController::DisconnectFromNetwork();
    entry_->Cancel();
  }
  if (GameObject* w = window.get()) w->SetActive(false);
}

std::string MenuJoinOverlay::StageText(RoomEntry::Stage stage) const {
  switch (stage) {
    case RoomEntry::Stage::Connecting:
      return menu_text::Get("connecting");
    case RoomEntry::Stage::Joining:
      return menu_text::Get("joining");
    case RoomEntry::Stage::InRoom:
      return menu_text::Get("starting");
    case RoomEntry::Stage::Failed: {
      // entry_ is set by now: ShowStage, the one caller, runs from the subscription made on it.
      const std::string& why = entry_->failure();
      if (why == RoomEntry::NO_SERVICE) return menu_text::Get("no_service");
      if (why == RoomEntry::NO_CREATE) return menu_text::Get("no_create");
      return menu_text::Get("no_join");
    }
    case RoomEntry::Stage::Idle:
      break;
  }
  return menu_text::Get("loading");
}

void MenuJoinOverlay::ShowStage(RoomEntry::Stage stage) {
  bool failed = stage == RoomEntry::Stage::Failed;
  // The taker is asked on a failure alone. It stays stored, so a failure after Retry is put to it
  // again.
  bool taken = failed && taker_ && taker_();
  if (GameObject* w = window.get()) w->SetActive(stage != RoomEntry::Stage::Idle && !taken);
  if (status) {
    status->text = StageText(stage);
    status->color = failed ? menu_kit::WARNING : Color::FromRGB(0x212121);
  }
  if (retryButton) retryButton->gameObject()->SetActive(failed);
  // Cancel while on the way, Close after a failure; nothing to press while the match loads.
  if (Button* close = closeButton.get()) {
    close->gameObject()->SetActive(stage != RoomEntry::Stage::InRoom);
    // Beside Retry after a failure, alone in the middle on the way.
    close->GetComponent<RectTransform>()->anchoredPosition = {failed ? 120.0f : 0.0f, -60};
  }
}

void MenuJoinOverlay::Start() {
  if (status) status->text = menu_text::Get("loading");
  if (retryButton) retryButton->gameObject()->SetActive(false);
}

}  // namespace bf
