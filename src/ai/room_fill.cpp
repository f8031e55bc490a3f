#include "ai/room_fill.h"

#include <algorithm>

namespace bf {

int PlayersWantedIn(GameMode mode) {
  switch (mode) {
    case GameMode::PvP:
      return 6;
    case GameMode::TeamFight:
    case GameMode::CaptureFlag:
    case GameMode::BattleRoyaleTeams:
      return 8;
    case GameMode::ZombieSurvival:
      return 4;
    case GameMode::BattleRoyalePvP:
      return 6;
    case GameMode::Sandbox:
      return 0;
  }
  return 0;
}

int BotsWanted(const RoomFillView& room) {
  if (!room.inRoom || !room.isMaster) return 0;
  int wanted = room.playersWanted >= 0 ? room.playersWanted : PlayersWantedIn(room.mode);
  // A seat stays free, or a person could never come in to replace a computer player.
  if (room.maxPlayers > 0) wanted = std::min(wanted, room.maxPlayers - 1);
  const int others = std::max(0, room.players - room.ourBots);
  return std::max(0, wanted - others);
}

}  // namespace bf
