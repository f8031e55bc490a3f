// The room a match test creates: a mode on Cyberpunk, open, with the game's lobby-listed keys.
#pragma once

#include "data/game_types.h"
#include "platform/net/net_types.h"

namespace bf::test {

inline RoomOptions MatchRoomOptions(GameMode mode, int maxPlayers = 10) {
  RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.customRoomProperties = {
      {"mode", NetValue(mode)}, {"map", NetValue(MapID::Cyberpunk)}, {"pass", NetValue("")}};
  o.customRoomPropertiesForLobby = {"starttime", "mode", "map", "pass"};
  return o;
}

}  // namespace bf::test
