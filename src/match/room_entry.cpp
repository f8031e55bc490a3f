/*
 * Drives an attempt to enter a room through its stages: Connecting, Joining, then InRoom or
 * Failed, with Cancel leading back to Idle. Enter stores the request and Retry starts it; a
 * sequence waits for the gateway and the templates, then takes the room step or connects and
 * leaves the step to the lobby event. The subscriptions outlast an attempt, so the handlers check
 * the stage before acting.
 */
#include "match/room_entry.h"

#include "data/data_model.h"
#include "match/multiplayer_controller.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "services/localization_manager.h"

namespace bf {

namespace {
const char* const CONNECT_AGAIN = "ConnectAgain";
}  // namespace

void RoomEntry::QuickJoin(GameMode mode, std::optional<MapID> map) {
  // Captured by value, because the step is kept and runs later, and again on each Retry.
  Enter(mode, map, [mode, map](MultiplayerController& rooms) { rooms.JoinRandomRoom(mode, map); });
}

void RoomEntry::Enter(GameMode mode, std::optional<MapID> map, RoomStep step) {
  mode_ = mode;
  map_ = map;
  step_ = std::move(step);
  Retry();
}

void RoomEntry::Retry() {
  if (busy() || !step_) return;
  failure_.clear();
  retryNote_.clear();
  attempt_ = 1;
  // A reconnect still waiting from an earlier attempt would otherwise fire in the middle of this
  // one.
  CancelInvoke(CONNECT_AGAIN);
  SetStage(Stage::Connecting);
  StopAllSequences();
  StartSequence(WaitForMenuThenConnect());
}

void RoomEntry::Cancel() {
  if (!busy()) return;
  StopAllSequences();
  failure_.clear();
  SetStage(Stage::Idle);
}

Sequence RoomEntry::WaitForMenuThenConnect() {
  co_await WaitUntil{[] { return MultiplayerController::instance() && DataModel::isTemplatesLoaded(); }};
  MultiplayerController& rooms = *MultiplayerController::instance();
  Subscribe(rooms);
  // The mode and the map must be in place before the room step, because a room created by the
  // gateway is built from them.
  MultiplayerController::gameType() = mode_;
  std::optional<MapID> map = map_;
  // This choice serves only a room made here. The quick join keeps its own unset map and still
  // accepts a room on another one.
  if (!map && DataModel::instance()) map = DataModel::instance()->GetMapForMode(mode_);
  if (map) rooms.selectedMapID = *map;
  // Back from a match the device is still in the lobby, which it joins only once.
  if (Network::inLobby())
    TakeRoomStep();
  else
    rooms.ConnectToNetwork();
}

void RoomEntry::Subscribe(MultiplayerController& rooms) {
  if (subscribed_) return;
  subscribed_ = true;
  rooms.ConnectionFailed.Subscribe(this, [this] { OnConnectFailed(); });
  rooms.ConnectionLost.Subscribe(this, [this] { OnConnectionLost(); });
  rooms.JoinRoomFailed.Subscribe(this, [this] { Fail(NO_JOIN); });
  rooms.CreateRoomFailed.Subscribe(this, [this] { Fail(NO_CREATE); });
  // Nothing fitting a quick join makes a room; any other refusal ends the attempt.
  Network::events().JoinRandomFailed.Subscribe(this, [this](NetFailure code, const std::string&) {
    if (code != NetFailure::NoMatch) Fail(NO_JOIN);
  });
  MultiplayerController::JoinedToLobby().Subscribe(this, [this] { TakeRoomStep(); });
  Network::events().JoinedRoom.Subscribe(this, [this] {
    if (busy()) SetStage(Stage::InRoom);
  });
}

void RoomEntry::TakeRoomStep() {
  // The lobby can also be joined outside an attempt. Moving to Joining before the step runs means
  // that one attempt takes it once, and that a failure raised inside the step is not overwritten.
  if (stage_ != Stage::Connecting) return;
  MultiplayerController* rooms = MultiplayerController::instance();
  if (!rooms) return;
  SetStage(Stage::Joining);
  step_(*rooms);
}

void RoomEntry::OnConnectFailed() {
  if (stage_ != Stage::Connecting || attempt_ >= CONNECT_ATTEMPTS) return Fail(NO_SERVICE);
  // Doubles with each failure: a first wait of 2 s would be followed by 4 and then 8.
  const int wait = static_cast<int>(FIRST_RETRY_WAIT) << (attempt_ - 1);
  ++attempt_;
  Log::Warn("could not reach the multiplayer service; trying again in " + std::to_string(wait) +
            " s (attempt " + std::to_string(attempt_) + " of " + std::to_string(CONNECT_ATTEMPTS) + ")");
  retryNote_ = LocalizatioManager::GetStringByKey("panel_retry_in");
  const std::string values[] = {std::to_string(wait), std::to_string(attempt_),
                                std::to_string(CONNECT_ATTEMPTS)};
  for (size_t i = 0; i < std::size(values); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // {0} is the wait, {1} the coming attempt and {2} the limit. A translation may reorder or omit
    // them, but only the first occurrence of each is filled in.
    if (size_t at = retryNote_.find(mark); at != std::string::npos)
      retryNote_.replace(at, mark.size(), values[i]);
  }
  // The stage is still Connecting; raising it again lets listeners pick up the new note.
  StageChanged.Invoke(stage_);
  Invoke(CONNECT_AGAIN, static_cast<float>(wait), [this] {
    retryNote_.clear();
    StageChanged.Invoke(stage_);
    if (MultiplayerController* rooms = MultiplayerController::instance()) rooms->ConnectToNetwork();
  });
}

void RoomEntry::OnConnectionLost() {
  // Unlike Fail, this also applies once inside the room.
  if (stage_ != Stage::InRoom && !busy()) return;
  CancelInvoke(CONNECT_AGAIN);
  failure_ = CONNECTION_LOST;
  SetStage(Stage::Failed);
}

void RoomEntry::Fail(const char* why) {
  // The first reason stands: after Failed the entry is no longer busy, so later failures are
  // ignored.
  if (!busy()) return;
  failure_ = why;
  SetStage(Stage::Failed);
}

void RoomEntry::SetStage(Stage stage) {
  stage_ = stage;
  StageChanged.Invoke(stage);
}

}  // namespace bf
