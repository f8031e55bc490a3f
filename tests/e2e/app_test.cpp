#include <gtest/gtest.h>

#include "e2e/process_runner.h"

namespace bf::test {
namespace {

TEST(GameExecutable, HelpListsTheOptions) {
  auto r = RunProcess({BinDir() + "/brawlfield", "--help"}, 20);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  for (const char* opt :
       {"--headless", "--seconds", "--frames", "--fixed-dt", "--profile", "--language", "--seed"})
    EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST(GameExecutable, HeadlessRunStopsCleanlyAfterItsTime) {
  auto r = RunProcess({BinDir() + "/brawlfield", "--headless", "--seconds", "2"}, 60);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("stopping after 120 frames"), std::string::npos) << r.output;
}

TEST(GameExecutable, BadOptionsAreRefusedWithAMessage) {
  auto r = RunProcess({BinDir() + "/brawlfield", "--frames", "-3"}, 20);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace bf::test
