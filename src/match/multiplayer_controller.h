// The game's gateway to the multiplayer service: connecting with the game's version, the
// lobby, quick join or creation of a room for the chosen mode, named joins, the room's map
// scene once inside, the chosen mode, map and team, and the service's callbacks as game events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/net/net_types.h"

namespace bf {

class MultiplayerController;

// Per-device state: the live instance, the current mode and the static events.
struct MultiplayerControllerStatics {
  MultiplayerController* instance = nullptr;
  Event<> NetworkConnected;
  Event<> MasterClientChanged;
  Event<> JoinedToLobby;
  Event<> RoomPropertiesChanged;
  // Every connection log line ("Connecting...", "JoinedLobby", "JoinedRoom " ...), for the
  // connection screen's debug label.
  Event<const std::string&> ConnectionLogLine;
  // The match controller's "player is ready" call. JoinToTeam calls it after storing the team.
  // GameController sets it in Awake to its own OnCompletlyConnected and clears it in OnDestroy
  // (only when it still points at itself); while nobody has set it, JoinToTeam only stores.
  std::function<void()> completlyConnected;
};

class MultiplayerController : public Component {
 public:
  static constexpr uint8_t DEFAULT_MAX_PLAYER_COUNT = 10;

  // --- static state of the current device ---
  static MultiplayerController* instance();
  static GameMode& gameType();  // read and assign: MultiplayerController::gameType() = mode
  static Event<>& NetworkConnected();
  static Event<>& MasterClientChanged();
  static Event<>& JoinedToLobby();
  static Event<>& RoomPropertiesChanged();
  static MultiplayerControllerStatics& Statics();

  // --- fields ---
  MapID selectedMapID = MapID::TamroHouse;     // map of a room this device creates
  std::optional<std::string> newGameRoomName;  // unset: the service names the room
  std::string password;                        // for the next creation only; cleared after it
  TeamID playerSelectedTeamID = TeamID::None;
  uint8_t MAX_PLAYER_COUNT = DEFAULT_MAX_PLAYER_COUNT;  // last requested room size
  // Why the last named join failed (WrongPassword: the password prompt shows
  // "incorrect_password").
  NetFailure lastJoinRoomFailure = NetFailure::NoMatch;

  // --- per-instance events ---
  Event<> ConnectionFailed;
  Event<> RoomListUpdated;
  Event<> JoinRoomFailed;
  Event<> CreateRoomFailed;

  // The game version the service matches clients on ("v" + this number).
  int networkGameVersion() const { return networkGameVersion_; }
  std::string GameVersionText() const;

  // --- operations ---
  void ConnectToNetwork();
  static void DisconnectFromNetwork();
  void JoinRandomGame();
  // A random open room of `mode`, and only on `map` when one is given.
  void JoinRandomRoom(GameMode mode, std::optional<MapID> map = std::nullopt);
  // Joins a named room; a locked room needs its password (checked by the service).
  void JoinRandomRoomWithThisName(const std::string& roomName, const std::string& roomPassword = "");
  void CreateRoom(const std::string& roomname, int maxPlayers, const std::string& roomPassword);
  void CreateRoom(const std::string& roomname, int maxPlayers, bool isSavedGame);
  void CreateRoomWithSelectedParams(uint8_t maxPlayers);
  static uint8_t MaxPlayersCountPerMode(GameMode mode);
  void JoinToTeam(TeamID teamID);
  static std::string GetTeamCustomName(TeamID team);
  void OnGameSceneLeave();
  // Loads the scene named after the map through the room's shared scene loading.
  void LoadLocation(MapID mapID);

  // Whether a lobby row belongs to a room with a password (the password itself is never listed).
  static bool IsRoomLocked(const RoomInfo& room) { return room.isLocked; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SubscribeToService();
  void OnJoinedRoom();
  static void ConnectionLog(const std::string& line);

  int networkGameVersion_ = 1;
  bool subscribed_ = false;
};

}  // namespace bf
