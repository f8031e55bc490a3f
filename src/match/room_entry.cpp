#include "match/room_entry.h"

#include "data/data_model.h"
#include "match/multiplayer_controller.h"
#include "platform/net/network.h"

namespace bf {

void RoomEntry::QuickJoin(GameMode mode, std::optional<MapID> map) {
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
  MultiplayerController::gameType() = mode_;
  std::optional<MapID> map = map_;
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
  rooms.ConnectionFailed.Subscribe(this, [this] { Fail(NO_SERVICE); });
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
  if (stage_ != Stage::Connecting) return;
  MultiplayerController* rooms = MultiplayerController::instance();
  if (!rooms) return;
  SetStage(Stage::Joining);
  step_(*rooms);
}

void RoomEntry::Fail(const char* why) {
  if (!busy()) return;
  failure_ = why;
  SetStage(Stage::Failed);
}

void RoomEntry::SetStage(Stage stage) {
  stage_ = stage;
  StageChanged.Invoke(stage);
}

}  // namespace bf
