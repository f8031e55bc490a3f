/*
 * Starts a server and three games as separate processes and turns what they print into values that
 * tests can compare. SetUp() fills address_, which Game() passes to every game, so it has to
 * succeed before StartGames() runs. Finish() then waits for a game to exit and parses its table.
 * KillLines() gives a second account of the same match, which ExpectLinesMatchTable() holds
 * against that table.
 */
#include "e2e/match_fixture.h"

#include <algorithm>
#include <regex>
#include <sstream>

namespace bf::test {

namespace {}  // namespace

Table ParseTable(const std::string& output) {
  static const std::regex header(R"(^name\s+kills\s+assists\s+deaths\s+score(\s+flags)?\s*$)");
  static const std::regex row(R"(^(\S+)\s+(\d+)\s+(\d+)\s+(\d+)\s+(\d+)(\s+(\d+))?\s*$)");
  std::istringstream in(output);
  Table table;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, header)) {
      // A new header drops the rows read so far, so the last table wins.
      table.clear();
      inTable = true;
    } else if (inTable && std::regex_match(line, m, row)) {
      // Group 6 is the optional flags column with its leading spaces and group 7 the number alone.
      // A row such as "e2e1 3 1 2 40" has neither and gets 0 flags.
      table[m[1]] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                     m[7].matched ? std::stoi(m[7]) : 0};
    } else {
      // Any other line closes the table, so later text that happens to look like a row is not
      // taken in.
      inTable = false;
    }
  }
  return table;
}

std::string LastLineAfter(const std::string& output, const std::string& label) {
  std::istringstream in(output);
  std::string line, found;
  while (std::getline(in, line))
    if (line.rfind(label + " ", 0) == 0) found = line.substr(label.size() + 1);
  return found;
}

std::vector<std::string> KillLines(const std::string& output) {
  static const std::regex kill(R"(kill: (\S+) killed (\S+))"), death(R"(kill: (\S+) died)");
  std::vector<std::string> lines;
  for (std::sregex_iterator it(output.begin(), output.end(), kill), end; it != end; ++it)
    lines.push_back((*it)[1].str() + " " + (*it)[2].str());
  for (std::sregex_iterator it(output.begin(), output.end(), death), end; it != end; ++it)
    lines.push_back("- " + (*it)[1].str());
  // Includes() needs sorted input; the order in which the kills happened is lost here.
  std::sort(lines.begin(), lines.end());
  return lines;
}

void ExpectLinesMatchTable(const std::vector<std::string>& lines, const Table& table, bool complete,
                           const std::string& who) {
  std::map<std::string, Row> counted;
  for (const std::string& line : lines) {
    std::string killer = line.substr(0, line.find(' ')), victim = line.substr(line.find(' ') + 1);
    // "- e2e1" is a death without a killer: it adds a death for e2e1 and a kill for nobody.
    if (killer != "-") ++counted[killer].kills;
    ++counted[victim].deaths;
  }
  // Only names in the table are checked, so lines about a player who left before the end are
  // passed over.
  for (const auto& [name, row] : table) {
    // A player without any kill line gets a zero row here, so with complete set his table row must
    // show no kills and no deaths either.
    const Row& seen = counted[name];
    if (complete) {
      EXPECT_EQ(seen.kills, row.kills) << who << ": kills of " << name;
      EXPECT_EQ(seen.deaths, row.deaths) << who << ": deaths of " << name;
    } else {
      // A game that joined late or has missed lines may show fewer than the table, never more.
      EXPECT_LE(seen.kills, row.kills) << who << ": kills of " << name;
      EXPECT_LE(seen.deaths, row.deaths) << who << ": deaths of " << name;
    }
  }
}

bool Includes(const std::vector<std::string>& all, const std::vector<std::string>& part) {
  return std::includes(all.begin(), all.end(), part.begin(), part.end());
}

void MatchE2E::SetUp() {
  server_ = StartLoopbackServer(address_, START_SECONDS, serverArgs_);
  ASSERT_FALSE(address_.empty()) << server_->output();
}

void MatchE2E::StartGames() {
  games_.push_back(Game("e2e1", {"--match-seconds", matchSeconds_}));
  // The room has to exist with its period set before the others start, since they quick-join the
  // same mode and pass no period of their own.
  ASSERT_TRUE(games_[0]->WaitForOutput("match start time set", START_SECONDS)) << games_[0]->output();
  games_.push_back(Game("e2e2", {}));
  games_.push_back(Game("e2e3", {}));
  // Both joiners are already running, so they start up side by side. A failed ASSERT only leaves
  // this method, which is why tests wrap the call in ASSERT_NO_FATAL_FAILURE.
  for (size_t i = 1; i < games_.size(); ++i)
    ASSERT_TRUE(games_[i]->WaitForOutput("match start time read", START_SECONDS)) << games_[i]->output();
}

std::unique_ptr<BackgroundProcess> MatchE2E::Game(const std::string& name, std::vector<std::string> args) {
  // Each game gets a profile named after its player, so the three don't run under the same one.
  std::vector<std::string> argv = {BinDir() + "/brawlfield",
                                   "--headless",
                                   "--seconds",
                                   gameSeconds_,
                                   "--server",
                                   address_,
                                   "--profile",
                                   "e2e-match-" + name,
                                   "--name",
                                   name,
                                   "--quick-join",
                                   mode_,
                                   "--bots",
                                   bots_,
                                   "--autoplay",
                                   "--matches",
                                   "1",
                                   "--seed",
                                   "7"};
  argv.insert(argv.end(), gameArgs_.begin(), gameArgs_.end());
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<BackgroundProcess>(argv);
}

Table MatchE2E::Finish(BackgroundProcess& game) {
  // Not fatal, so the table is still parsed and returned after a bad exit, and the caller's own
  // checks add to the report.
  EXPECT_EQ(game.Wait(finishSeconds_), 0) << game.output();
  return ParseTable(game.output());
}

}  // namespace bf::test
