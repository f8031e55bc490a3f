// A game killed in the middle of a match (the room's creator, its master client): the server
// goes on, the others see its players leave, one of them takes the master role, and both finish
// the match with the same table.
#include "e2e/match_fixture.h"

namespace bf::test {
namespace {

TEST_F(MatchE2E, TheOthersFinishTheMatchWhenTheRoomsCreatorIsKilled) {
  ASSERT_NO_FATAL_FAILURE(StartGames());
  // Mid-match: the joiners are in and their clocks run.
  ASSERT_TRUE(games_[1]->WaitForOutput("match time left", START_SECONDS)) << games_[1]->output();
  games_[0]->Kill();
  Table second = Finish(*games_[1]), third = Finish(*games_[2]);

  const std::string out2 = games_[1]->output(), out3 = games_[2]->output();
  for (const std::string* out : {&out2, &out3})
    EXPECT_NE(out->find("e2e1 left the match"), std::string::npos);
  EXPECT_NE((out2 + out3).find("this device is the master client now"), std::string::npos) << out2 << out3;
  EXPECT_EQ(second, third) << out2 << out3;
  EXPECT_EQ(second.size(), 6u) << out2;
  for (const char* name : {"e2e2", "e2e3-bot-1"}) EXPECT_EQ(second.count(name), 1u) << name;
  EXPECT_EQ(second.count("e2e1"), 0u) << "it left before the end";
  std::vector<std::string> kills2 = KillLines(out2), kills3 = KillLines(out3);
  ExpectLinesMatchTable(kills2, second, false, "e2e2");
  ExpectLinesMatchTable(kills3, third, false, "e2e3");
  EXPECT_TRUE(Includes(kills2, kills3) || Includes(kills3, kills2));
}

}  // namespace
}  // namespace bf::test
