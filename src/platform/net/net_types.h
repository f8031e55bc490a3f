// Records of the multiplayer client: players (actors), rooms in the lobby list, the room
// joined, creation options, the sender info handed to remote calls and stream readers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/wire/net_value.h"
#include "platform/net/wire/wire_messages.h"

namespace bf {

using net::NetArray;
using net::NetProps;
using net::NetValue;
using net::RpcTarget;
using NetFailure = net::FailureCode;

class NetworkView;

struct NetPlayer {
  int actorNumber = 0;
  std::string nickName;
  bool isLocal = false;
  bool operator==(const NetPlayer&) const = default;
};

// One entry of the lobby's room list. A room with a password shows only that it is locked.
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  bool isLocked = false;
  NetProps customProperties;  // the lobby-listed ones
};

struct RoomOptions {
  int maxPlayers = 0;  // 0: the server's limit
  bool isOpen = true;
  bool isVisible = true;
  NetProps customRoomProperties;
  std::vector<std::string> customRoomPropertiesForLobby;
  std::string password;  // checked by the server at join, never shown to anyone
};

// The room this device is in.
struct NetRoom {
  std::string name;
  int maxPlayers = 0;
  bool isOpen = true, isVisible = true, isLocked = false;
  NetProps customProperties;
  std::vector<std::string> lobbyKeys;
  std::map<int, NetPlayer> players;  // by actor number
  int masterClientId = 0;
  std::string scene;
  int playerCount() const { return static_cast<int>(players.size()); }
};

// Who sent a remote call or stream update (stamped by the server), when, and to which view.
struct NetMessageInfo {
  NetPlayer sender;
  double timestamp = 0.0;  // server time of the send, seconds
  NetworkView* view = nullptr;
};

}  // namespace bf
