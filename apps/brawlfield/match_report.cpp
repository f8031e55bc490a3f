#include "brawlfield/match_report.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/log.h"

namespace bf::app {

void ReportKillsAsTheyHappen() {
  GameController::PlayerKilled().Subscribe([](CharacterMotor* victim) {
    if (!victim) return;
    CharacterMotor* killer = victim->LastKiller();
    std::string line = killer && killer != victim
                           ? killer->playerInfo.name + " killed " + victim->playerInfo.name
                           : victim->playerInfo.name + " died";
    Log::Info("kill: " + line);
  });
}

void PrintFinalTable() {
  GameController* gc = GameController::instance();
  if (!gc) return;
  std::vector<CharacterMotor*> players;
  for (CharacterMotor* m : gc->AllPlayersNotDublicated())
    if (m && std::find(players.begin(), players.end(), m) == players.end()) players.push_back(m);
  std::sort(players.begin(), players.end(), [](CharacterMotor* a, CharacterMotor* b) {
    return a->fragsCount != b->fragsCount ? a->fragsCount > b->fragsCount
                                          : a->playerInfo.score > b->playerInfo.score;
  });
  std::printf("\n%-20s %6s %8s %7s %6s\n", "name", "kills", "assists", "deaths", "score");
  for (CharacterMotor* m : players)
    std::printf("%-20s %6d %8d %7d %6d\n", m->playerInfo.name.c_str(), m->fragsCount,
                m->playerInfo.killAssistsCount, m->playerInfo.deathCount, m->playerInfo.score);
  std::fflush(stdout);
}

}  // namespace bf::app
