/*
 * Hands the room asked for in the options to a RoomEntry, added to this component's own game
 * object. Start subscribes to stage changes before it makes the request, so a failure raised at
 * once is still logged. From then on underway() reads its answer from the entry's stage.
 */
#include "brawlfield/command_line_room.h"

#include "match/multiplayer_controller.h"
#include "match/room_entry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/net/network.h"

namespace bf::app {

void CommandLineRoom::Start() {
  entry_ = gameObject()->AddComponent<RoomEntry>();
  entry_->StageChanged.Subscribe(this, [this](RoomEntry::Stage stage) {
    if (stage == RoomEntry::Stage::Failed) LogFailure();
  });
  Enter(*entry_);
}

bool CommandLineRoom::underway() const {
  // Before Start has run there is no entry yet, so the request itself decides.
  if (!entry_) return options_.roomAction != RoomAction::None;
  // Having arrived is not enough: once the network reports no room, this turns false.
  if (entry_->stage() == RoomEntry::Stage::InRoom) return Network::inRoom();
  return entry_->busy() || entry_->stage() == RoomEntry::Stage::Idle;
}

void CommandLineRoom::Enter(RoomEntry& entry) {
  const AppOptions& o = options_;
  switch (o.roomAction) {
    case RoomAction::QuickJoin:
      Log::Info("joining a " + EnumName(o.mode) + " room");
      entry.QuickJoin(o.mode, o.map);
      break;
    case RoomAction::Join:
      Log::Info("joining room \"" + o.roomName + "\"");
      // The callback holds its own copy of the options, so name and password stay valid whenever
      // RoomEntry runs it.
      entry.Enter(o.mode, o.map, [o](MultiplayerController& rooms) {
        rooms.JoinRandomRoomWithThisName(o.roomName, o.roomPassword);
      });
      break;
    case RoomAction::Create:
      entry.Enter(o.mode, o.map, [o](MultiplayerController& rooms) {
        Log::Info("creating room \"" + o.roomName + "\" (" + EnumName(o.mode) + ", " +
                  EnumName(rooms.selectedMapID) + ", " + std::to_string(o.players) + " players)");
        rooms.CreateRoom(o.roomName, o.players, o.roomPassword);
      });
      break;
    case RoomAction::None:
      break;
  }
}

void CommandLineRoom::LogFailure() const {
  const std::string& why = entry_->failure();
  std::string room = options_.roomAction == RoomAction::QuickJoin ? "a " + EnumName(options_.mode) + " room"
                                                                  : "room \"" + options_.roomName + "\"";
  // A reason that matches none of the three constants is logged as a failed join.
  if (why == RoomEntry::NO_SERVICE)
    Log::Error("could not reach the multiplayer service after " +
               std::to_string(RoomEntry::CONNECT_ATTEMPTS) + " attempts");
  else if (why == RoomEntry::CONNECTION_LOST)
    Log::Error("connection lost in " + room);
  else if (why == RoomEntry::NO_CREATE)
    Log::Error("could not create " + room);
  else
    Log::Error("could not join " + room);
}

}  // namespace bf::app
