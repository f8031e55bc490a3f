// Real processes on loopback: a brawlfield-server and headless games that quick-join, create
// and join rooms through it; and where the game's settings come from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "e2e/process_runner.h"
#include "platform/prefs/temp_dir.h"

namespace bf::test {
namespace {

constexpr double STEP_SECONDS = 60;  // generous: sanitizer builds start slowly

// Returns the first capture group of the first match, or "" without one: `JoinedRoom (\S+)` on
// "JoinedRoom abc" gives "abc".
std::string Find(const std::string& text, const std::string& pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

// Each test gets a server of its own, so rooms do not carry over from one test to the next. The
// games are locals of the test body and are therefore stopped before the fixture's server.
class RoomsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = StartLoopbackServer(address_, STEP_SECONDS);
    // A fatal failure in SetUp keeps the test body from running, so no game is started with an
    // empty address.
    ASSERT_FALSE(address_.empty()) << server_->output();
  }
  // Starts a game against this test's server. The test's own flags follow the common ones, and the
  // 120 seconds bound a game that nobody stops.
  std::unique_ptr<BackgroundProcess> Game(const std::string& profile, std::vector<std::string> args) {
    std::vector<std::string> argv = {BinDir() + "/brawlfield",
                                     "--headless",
                                     "--seconds",
                                     "120",
                                     "--server",
                                     address_,
                                     "--profile",
                                     profile};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<BackgroundProcess>(argv);
  }

  std::unique_ptr<BackgroundProcess> server_;
  std::string address_;
};

// The first game finds no room to join at random and makes one; the second must land in that same
// room. Room and map are not fixed in advance: both are read from the first game's output and then
// expected of the second.
TEST_F(RoomsE2E, SecondGameQuickJoinsTheFirstGamesRoomAndBothLoadItsMap) {
  auto first = Game("e2e-first", {"--quick-join", "TeamFight"});
  ASSERT_TRUE(first->WaitForOutput("LoadLocation ", STEP_SECONDS)) << first->output();
  std::string room = Find(first->output(), R"(JoinedRoom (\S+))");
  std::string map = Find(first->output(), R"(LoadLocation (\w+))");
  ASSERT_TRUE(first->WaitForOutput("scene loaded: " + map, STEP_SECONDS)) << first->output();
  EXPECT_NE(first->output().find("joining a TeamFight room"), std::string::npos);
  EXPECT_NE(first->output().find("Random join failed"), std::string::npos) << "the first game makes the room";

  auto second = Game("e2e-second", {"--quick-join", "TeamFight"});
  ASSERT_TRUE(second->WaitForOutput("scene loaded: " + map, STEP_SECONDS)) << second->output();
  EXPECT_NE(second->output().find("JoinedRoom " + room), std::string::npos) << second->output();
  // No failed random join here means the second game found a room instead of making one.
  EXPECT_EQ(second->output().find("Random join failed"), std::string::npos);
  // The server's view of the same thing: a second game with a room of its own would not be actor
  // 2.
  EXPECT_NE(server_->output().find("joined as actor 2"), std::string::npos) << server_->output();
  second->Stop();
  first->Stop();
}

// The host keeps its locked room open while three games try in turn: a wrong password, a quick
// join for the same mode, and the right password.
TEST_F(RoomsE2E, CreatedRoomWithAPasswordTakesOnlyThoseWhoKnowIt) {
  // The map flag is given a number here and a name further down; 2 is expected to load Cyberpunk.
  // The room name and the password contain spaces, which is fine because the arguments go to execv
  // without a shell.
  auto host = Game("e2e-host", {"--create", "Neon Arena", "--mode", "PvP", "--map", "2", "--players", "4",
                                "--password", "open sesame"});
  ASSERT_TRUE(host->WaitForOutput("scene loaded: Cyberpunk", STEP_SECONDS)) << host->output();
  EXPECT_NE(host->output().find("JoinedRoom Neon Arena"), std::string::npos);

  auto wrong = Game("e2e-wrong", {"--join", "Neon Arena", "--password", "guess"});
  ASSERT_TRUE(wrong->WaitForOutput("could not join room \"Neon Arena\"", STEP_SECONDS)) << wrong->output();
  wrong->Stop();
  // Quick join never picks a locked room: this one makes its own.
  auto quick = Game("e2e-quick", {"--quick-join", "PvP", "--map", "Yard"});
  // Yard differs from the locked room's Cyberpunk, so the loaded scene tells the two rooms apart.
  ASSERT_TRUE(quick->WaitForOutput("scene loaded: Yard", STEP_SECONDS)) << quick->output();
  EXPECT_EQ(quick->output().find("JoinedRoom Neon Arena"), std::string::npos);
  quick->Stop();
  auto guest = Game("e2e-guest", {"--join", "Neon Arena", "--password", "open sesame"});
  ASSERT_TRUE(guest->WaitForOutput("scene loaded: Cyberpunk", STEP_SECONDS)) << guest->output();
  EXPECT_NE(guest->output().find("JoinedRoom Neon Arena"), std::string::npos);
  // Both games that were given the right password are searched, and then the server that checked
  // the join.
  for (const auto* p : {host.get(), guest.get()})
    EXPECT_EQ(p->output().find("open sesame"), std::string::npos) << "the password is never logged";
  EXPECT_EQ(server_->output().find("open sesame"), std::string::npos);
}

// Gives each source a different port, 7001 in the file, 7002 in the environment and 7003 as a
// flag, so the printed address shows which one won. No server is started: only the game's output
// and exit code matter, and two frames end the run.
TEST(GameSettings, FileThenEnvironmentThenFlagsAndTheSecretIsNeverShown) {
  TempDir dir;  // of its own: other runs on the machine must not share the settings file
  std::string file = (dir.path() / "config.toml").string();
  // The temporary stream is closed at the end of this statement, so the text is on disk before a
  // game reads it.
  std::ofstream(file) << "server = \"127.0.0.1:7001\"\ntoken-secret = \"tok-9f8e7d\"\nlog-level = \"info\"\n";
  auto run = [&](std::vector<std::string> extra) {
    std::vector<std::string> argv = {
        BinDir() + "/brawlfield", "--headless", "--frames", "2", "--config", file};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProcess(argv, 60);
  };
  auto fromFile = run({});
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.output;
  EXPECT_NE(fromFile.output.find("multiplayer service: 127.0.0.1:7001"), std::string::npos)
      << fromFile.output;
  EXPECT_NE(fromFile.output.find("settings read from " + file), std::string::npos);
  EXPECT_EQ(fromFile.output.find("tok-9f8e7d"), std::string::npos);

  // The children inherit this process's environment. The variable stays set for the flag run as
  // well, which therefore has to beat both the file and the environment, and it is removed
  // afterwards so later runs do not see it.
  setenv("BRAWLFIELD_SERVER", "127.0.0.1:7002", 1);
  auto fromEnv = run({});
  auto fromFlag = run({"--server", "127.0.0.1:7003"});
  unsetenv("BRAWLFIELD_SERVER");
  EXPECT_NE(fromEnv.output.find("multiplayer service: 127.0.0.1:7002"), std::string::npos) << fromEnv.output;
  EXPECT_NE(fromFlag.output.find("multiplayer service: 127.0.0.1:7003"), std::string::npos)
      << fromFlag.output;

  // Opening the file again empties it, so the misspelt key is all it holds. An unknown key must
  // end the game with code 2 and be named in the output, not be silently skipped.
  std::ofstream(file) << "sevrer = \"127.0.0.1:7001\"\n";
  auto typo = run({});
  EXPECT_EQ(typo.exitCode, 2);
  EXPECT_NE(typo.output.find("sevrer"), std::string::npos) << typo.output;
  // Run without a frame limit, because the game is expected to give up before it starts. If it
  // kept running, the timeout would leave -1 and fail the check.
  auto missing =
      RunProcess({BinDir() + "/brawlfield", "--config", (dir.path() / "absent.toml").string()}, 20);
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
}

// Covers the command line without any server: the help text exits 0, while a bad or incomplete
// room request exits 2.
TEST(GameSettings, HelpNamesTheSettingsAndRoomFlags) {
  auto r = RunProcess({BinDir() + "/brawlfield", "--help"}, 20);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* text :
       {"--server", "--database", "--configs-url", "--config", "--quick-join", "--join", "--create", "--mode",
        "--map", "--players", "--password", "BRAWLFIELD_SERVER", "BRAWLFIELD_TOKEN_SECRET", "config.toml"})
    EXPECT_NE(r.output.find(text), std::string::npos) << text;
  // A mode the game does not know is refused as a usage error.
  auto bad = RunProcess({BinDir() + "/brawlfield", "--quick-join", "Chess"}, 20);
  EXPECT_EQ(bad.exitCode, 2);
  // Creating a room needs a map as well; the message has to name the flag that was left out.
  auto half = RunProcess({BinDir() + "/brawlfield", "--create", "Arena", "--mode", "PvP"}, 20);
  EXPECT_EQ(half.exitCode, 2);
  EXPECT_NE(half.output.find("--map"), std::string::npos) << half.output;
}

}  // namespace
}  // namespace bf::test
