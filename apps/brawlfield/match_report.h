// The console report of a headless match: each kill as it happens and, at the end, the
// table of every player (name, kills, assists, deaths, score; the flags each captured and the
// sides' capture score in capture the flag; the winner of a battle royale; the waves, zombies,
// score and best score of zombie survival).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/zombie_manager.h"

namespace bf::app {

// Subscribes the current device's kill lines to the log, until StopReportingKills().
void ReportKillsAsTheyHappen();
void StopReportingKills();

// The players' counters of one match as this device knows them. Within a match they only
// grow, so a table held open for a moment after the end takes in the last changes still on
// their way from other devices and keeps out the next match's reset to zero. Once a player's
// own device has given its final word on the match, that word is the row: every device prints
// the same table, however late the last updates came.
class FinalTable {
 public:
  struct Row {
    int viewId = 0;
    std::string name;
    int kills = 0, assists = 0, deaths = 0, score = 0, flags = 0;
    bool final = false;  // the player's own device gave these
  };

  // Takes in the current device's players: new ones are added, known ones keep the larger of
  // each counter. Players who left stay in the table.
  void Update();
  // Every player still in the room has given its final word.
  bool complete() const;
  // The players whose word has not come ("" for none).
  std::string waitingFor() const;
  // The rows, most kills first (then score, then name).
  std::vector<Row> Sorted() const;
  void Print() const;

 private:
  std::vector<Row> rows_;
  bool captureFlag_ = false;
  int teamAFlags_ = 0, teamBFlags_ = 0;
  std::string winner_;  // of a battle royale, once known
  bool battleRoyaleOver_ = false;
  std::optional<SurvivalResult> survival_;  // how a zombie survival match ended
};

// Prints the table of the current device's match as it stands (nothing outside a match).
void PrintFinalTable();

}  // namespace bf::app
