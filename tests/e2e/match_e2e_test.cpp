// One short match between real processes on loopback: a brawlfield-server and three headless
// games, each with computer players, that print every kill and the final table. Every game that
// plays to the end must print the same table, and its kill lines must agree with it; a game
// killed in the middle must not stop the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/process_runner.h"

namespace bf::test {
namespace {

constexpr double START_SECONDS = 60;   // sanitizer builds start slowly
constexpr double FINISH_SECONDS = 75;  // the rest of the match, the table and the quit
constexpr const char* MATCH_SECONDS = "30";

struct Row {
  int kills = 0, assists = 0, deaths = 0, score = 0;
  bool operator==(const Row&) const = default;
};
using Table = std::map<std::string, Row>;

// The table after the last header line of `output`.
Table ParseTable(const std::string& output) {
  static const std::regex header(R"(^name\s+kills\s+assists\s+deaths\s+score\s*$)");
  static const std::regex row(R"(^(\S+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*$)");
  std::istringstream in(output);
  Table table;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, header)) {
      table.clear();
      inTable = true;
    } else if (inTable && std::regex_match(line, m, row)) {
      table[m[1]] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
    } else {
      inTable = false;
    }
  }
  return table;
}

// "killer victim" for a kill, "- victim" for a death without a killer, sorted.
std::vector<std::string> KillLines(const std::string& output) {
  static const std::regex kill(R"(kill: (\S+) killed (\S+))"), death(R"(kill: (\S+) died)");
  std::vector<std::string> lines;
  for (std::sregex_iterator it(output.begin(), output.end(), kill), end; it != end; ++it)
    lines.push_back((*it)[1].str() + " " + (*it)[2].str());
  for (std::sregex_iterator it(output.begin(), output.end(), death), end; it != end; ++it)
    lines.push_back("- " + (*it)[1].str());
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Each kill line once: no player has more kills or deaths in the lines than in the table, and
// with `complete` (the game saw the whole match) exactly as many.
void ExpectLinesMatchTable(const std::vector<std::string>& lines, const Table& table, bool complete,
                           const std::string& who) {
  std::map<std::string, Row> counted;
  for (const std::string& line : lines) {
    std::string killer = line.substr(0, line.find(' ')), victim = line.substr(line.find(' ') + 1);
    if (killer != "-") ++counted[killer].kills;
    ++counted[victim].deaths;
  }
  for (const auto& [name, row] : table) {
    const Row& seen = counted[name];
    if (complete) {
      EXPECT_EQ(seen.kills, row.kills) << who << ": kills of " << name;
      EXPECT_EQ(seen.deaths, row.deaths) << who << ": deaths of " << name;
    } else {
      EXPECT_LE(seen.kills, row.kills) << who << ": kills of " << name;
      EXPECT_LE(seen.deaths, row.deaths) << who << ": deaths of " << name;
    }
  }
}

bool Includes(const std::vector<std::string>& all, const std::vector<std::string>& part) {
  return std::includes(all.begin(), all.end(), part.begin(), part.end());
}

std::string Find(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

class MatchE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<BackgroundProcess>(
        std::vector<std::string>{BinDir() + "/brawlfield-server", "--bind", "127.0.0.1", "--port", "0"});
    ASSERT_TRUE(server_->WaitForOutput("listening on", START_SECONDS)) << server_->output();
    std::string port = Find(server_->output(), R"(listening on 127\.0\.0\.1:(\d+))");
    ASSERT_FALSE(port.empty()) << server_->output();
    address_ = "127.0.0.1:" + port;
  }

  // The first game creates the room and sets its period; the others join it without saying
  // how long its matches are.
  void StartGames() {
    games_.push_back(Game("e2e1", {"--match-seconds", MATCH_SECONDS}));
    ASSERT_TRUE(games_[0]->WaitForOutput("match start time set", START_SECONDS)) << games_[0]->output();
    games_.push_back(Game("e2e2", {}));
    games_.push_back(Game("e2e3", {}));
    for (size_t i = 1; i < games_.size(); ++i)
      ASSERT_TRUE(games_[i]->WaitForOutput("match start time read", START_SECONDS)) << games_[i]->output();
  }

  std::unique_ptr<BackgroundProcess> Game(const std::string& name, std::vector<std::string> args) {
    std::vector<std::string> argv = {BinDir() + "/brawlfield",
                                     "--headless",
                                     "--seconds",
                                     "110",
                                     "--server",
                                     address_,
                                     "--profile",
                                     "e2e-match-" + name,
                                     "--name",
                                     name,
                                     "--quick-join",
                                     "PvP",
                                     "--bots",
                                     "2",
                                     "--autoplay",
                                     "--matches",
                                     "1",
                                     "--seed",
                                     "7"};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<BackgroundProcess>(argv);
  }

  // Waits for the game to end by itself and returns its table.
  Table Finish(BackgroundProcess& game) {
    EXPECT_EQ(game.Wait(FINISH_SECONDS), 0) << game.output();
    return ParseTable(game.output());
  }

  std::unique_ptr<BackgroundProcess> server_;
  std::string address_;
  std::vector<std::unique_ptr<BackgroundProcess>> games_;
};

TEST_F(MatchE2E, EveryGamePrintsTheSameTableAndEachKillOnce) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  std::vector<Table> tables;
  for (auto& game : games_) tables.push_back(Finish(*game));

  ASSERT_EQ(tables[0].size(), 9u) << games_[0]->output();
  for (const char* name : {"e2e1", "e2e2-bot-1", "e2e3-bot-2"}) EXPECT_EQ(tables[0].count(name), 1u) << name;
  for (size_t i = 1; i < tables.size(); ++i) EXPECT_EQ(tables[i], tables[0]) << games_[i]->output();
  // The room's first game saw every kill; the others, those after they came.
  std::vector<std::string> allKills = KillLines(games_[0]->output());
  ExpectLinesMatchTable(allKills, tables[0], true, "e2e1");
  for (size_t i = 1; i < games_.size(); ++i) {
    std::vector<std::string> kills = KillLines(games_[i]->output());
    ExpectLinesMatchTable(kills, tables[i], false, "game " + std::to_string(i + 1));
    EXPECT_TRUE(Includes(allKills, kills)) << games_[i]->output();
  }
  for (auto& game : games_) EXPECT_NE(game->output().find("matches of 30 s"), std::string::npos);
}

TEST_F(MatchE2E, TheOthersFinishTheMatchWhenTheRoomsCreatorIsKilled) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  // Mid-match: the joiners are in and their clocks run.
  ASSERT_TRUE(games_[1]->WaitForOutput("match time left", START_SECONDS)) << games_[1]->output();
  games_[0]->Kill();
  Table second = Finish(*games_[1]), third = Finish(*games_[2]);

  EXPECT_FALSE(second.empty()) << games_[1]->output();
  EXPECT_EQ(second, third) << games_[1]->output() << games_[2]->output();
  EXPECT_EQ(second.count("e2e2"), 1u);
  EXPECT_EQ(second.count("e2e3-bot-1"), 1u);
  std::vector<std::string> kills2 = KillLines(games_[1]->output()), kills3 = KillLines(games_[2]->output());
  ExpectLinesMatchTable(kills2, second, false, "e2e2");
  ExpectLinesMatchTable(kills3, third, false, "e2e3");
  EXPECT_TRUE(Includes(kills2, kills3) || Includes(kills3, kills2));
}

}  // namespace
}  // namespace bf::test
