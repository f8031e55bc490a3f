// One short match between real processes on loopback: a brawlfield-server and three headless
// games, each with computer players, that print every kill and the final table.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "e2e/process_runner.h"

namespace bf::test {

struct Row {
  int kills = 0, assists = 0, deaths = 0, score = 0, flags = 0;
  bool operator==(const Row&) const = default;
};
using Table = std::map<std::string, Row>;

// The table after the last header line of a game's output (with its flags column in capture
// the flag).
Table ParseTable(const std::string& output);
// What follows "<label> " on the game's last line that starts so ("" without one).
std::string LastLineAfter(const std::string& output, const std::string& label);
// "killer victim" for each kill line, "- victim" for a death without a killer; sorted.
std::vector<std::string> KillLines(const std::string& output);
// Each kill line once: no player has more kills or deaths in the lines than in the table, and
// with `complete` (the game saw the whole match) exactly as many.
void ExpectLinesMatchTable(const std::vector<std::string>& lines, const Table& table, bool complete,
                           const std::string& who);
// Sorted `part` is all in sorted `all`, repeats included.
bool Includes(const std::vector<std::string>& all, const std::vector<std::string>& part);

class MatchE2E : public ::testing::Test {
 protected:
  static constexpr double START_SECONDS = 60;   // sanitizer builds start slowly
  static constexpr double FINISH_SECONDS = 75;  // the rest of the match, the table and the quit

  void SetUp() override;
  // The first game creates the room and sets its period; the others join it without saying
  // how long its matches are.
  void StartGames();
  std::unique_ptr<BackgroundProcess> Game(const std::string& name, std::vector<std::string> args);
  // Waits for the game to end by itself and returns its table.
  Table Finish(BackgroundProcess& game);

  // The mode the games quick-join.
  std::string mode_ = "PvP";
  std::vector<std::string> serverArgs_;
  std::string matchSeconds_ = "30";  // the room's period, set by the first game
  std::string gameSeconds_ = "110";  // each game's own limit
  double finishSeconds_ = FINISH_SECONDS;
  std::string bots_ = "2";             // computer players of each game
  std::vector<std::string> gameArgs_;  // more options for every game
  std::unique_ptr<BackgroundProcess> server_;
  std::string address_;
  std::vector<std::unique_ptr<BackgroundProcess>> games_;
};

}  // namespace bf::test
