// How many computer players the master of a room keeps in it: enough for the room's mode to
// make a match, always leaving a seat free for a person who comes, none in a sandbox. One
// leaves each time a person (or another game's computer player) takes a seat.
#pragma once

#include "data/game_types.h"

namespace bf {

struct RoomFillView {
  bool inRoom = false;
  bool isMaster = false;  // only the room's master fills it
  GameMode mode = GameMode::PvP;
  int maxPlayers = 0;      // 0: the service's limit
  int players = 0;         // everyone in the room, our computer players included
  int ourBots = 0;         // our computer players among them
  int playersWanted = -1;  // replaces what the mode wants when not negative
};

// Players a match of this mode wants in its room (people and computer players together).
int PlayersWantedIn(GameMode mode);
// Our computer players the room should have now.
int BotsWanted(const RoomFillView& room);

}  // namespace bf
