#include "brawlfield/command_line_room.h"

#include "data/data_model.h"
#include "match/multiplayer_controller.h"
#include "platform/core/log.h"

namespace bf::app {

void CommandLineRoom::Start() { StartSequence(WaitForMenuThenConnect()); }

Sequence CommandLineRoom::WaitForMenuThenConnect() {
  co_await WaitUntil{[] { return MultiplayerController::instance() && DataModel::isTemplatesLoaded(); }};
  MultiplayerController& rooms = *MultiplayerController::instance();
  MultiplayerController::gameType() = options_.mode;
  std::optional<MapID> map = options_.map;
  if (!map && DataModel::instance()) map = DataModel::instance()->GetMapForMode(options_.mode);
  if (map) rooms.selectedMapID = *map;
  rooms.JoinRoomFailed.Subscribe(this,
                                 [this] { Log::Error("could not join room \"" + options_.roomName + "\""); });
  rooms.CreateRoomFailed.Subscribe(
      this, [this] { Log::Error("could not create room \"" + options_.roomName + "\""); });
  rooms.ConnectionFailed.Subscribe(this, [] { Log::Error("could not reach the multiplayer service"); });
  MultiplayerController::JoinedToLobby().Subscribe(this, [this] { EnterRoom(); });
  rooms.ConnectToNetwork();
}

void CommandLineRoom::EnterRoom() {
  if (entered_) return;
  entered_ = true;
  MultiplayerController& rooms = *MultiplayerController::instance();
  switch (options_.roomAction) {
    case RoomAction::QuickJoin:
      Log::Info("joining a " + EnumName(options_.mode) + " room");
      rooms.JoinRandomGame();
      break;
    case RoomAction::Join:
      Log::Info("joining room \"" + options_.roomName + "\"");
      rooms.JoinRandomRoomWithThisName(options_.roomName, options_.roomPassword);
      break;
    case RoomAction::Create:
      Log::Info("creating room \"" + options_.roomName + "\" (" + EnumName(options_.mode) + ", " +
                EnumName(rooms.selectedMapID) + ", " + std::to_string(options_.players) + " players)");
      rooms.CreateRoom(options_.roomName, options_.players, options_.roomPassword);
      break;
    case RoomAction::None:
      break;
  }
}

}  // namespace bf::app
