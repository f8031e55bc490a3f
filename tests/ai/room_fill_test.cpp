// How many computer players a room's master keeps, and how every device tells them apart.
#include <gtest/gtest.h>

#include "ai/room_fill.h"
#include "data/computer_player_name.h"

namespace bf {
namespace {

// Checks plain functions against tables, with no room or device. BotsWanted turns a snapshot of a
// room into the number of bots its master should keep, and the name functions tell bots from
// people by the name alone.
TEST(RoomFill, BotsMakeUpWhatTheModeWantsLeavingASeatFree) {
  struct Case {
    const char* what;
    // In order: in a room, master, mode, seats, players with bots included, bots, and optionally a
    // wanted number of one's own.
    RoomFillView room;
    int bots;
  };
  // The people are players minus bots. In PvP 7 players with 5 bots are 2 people, and 4 bots bring
  // them to six; with four seats, one person gets 2 bots and a seat stays free. A seat count of 0
  // sets no limit.
  const Case cases[] = {
      {"a lone master", {true, true, GameMode::PvP, 10, 1, 0}, 5},
      {"bots already in count as ours", {true, true, GameMode::PvP, 10, 6, 5}, 5},
      {"a person joined: one bot fewer", {true, true, GameMode::PvP, 10, 7, 5}, 4},
      {"the room is full of people", {true, true, GameMode::PvP, 10, 10, 0}, 0},
      {"a small room keeps a free seat", {true, true, GameMode::TeamFight, 4, 1, 0}, 2},
      {"a room for one", {true, true, GameMode::PvP, 1, 1, 0}, 0},
      {"the service's limit", {true, true, GameMode::TeamFight, 0, 2, 0}, 6},
      {"not the master", {true, false, GameMode::PvP, 10, 1, 0}, 0},
      {"not in a room", {false, true, GameMode::PvP, 10, 0, 0}, 0},
      {"a sandbox", {true, true, GameMode::Sandbox, 10, 1, 0}, 0},
      {"a test's own number", {true, true, GameMode::PvP, 10, 1, 0, 3}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(BotsWanted(c.room), c.bots) << c.what;
}

TEST(ComputerPlayerName, TellsBotsFromPeopleByName) {
  struct Case {
    const char* name;
    bool bot;
  };
  // The mark is "bot-" and digits at the very end, at the start of the name or after a separator.
  // "robot-2" fails because a letter comes before it, "bot-2x" because something follows the
  // digits.
  const Case cases[] = {{"bot-1", true},     {"Ann-bot-12", true}, {"a-b-bot-3", true},
                        {"Pip bot-4", true}, {"bot-", false},      {"robot-2", false},
                        {"Ann", false},      {"bot-2x", false},    {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsComputerPlayerName(c.name), c.bot) << c.name;
  EXPECT_EQ(NameWithComputerMark("Ann"), "Ann");
  EXPECT_NE(NameWithComputerMark("Ann-bot-1"), "Ann-bot-1");
  for (int i : {1, 12, 13, 32})
    EXPECT_TRUE(IsComputerPlayerName(ComputerPlayerName(i))) << ComputerPlayerName(i);
  EXPECT_NE(ComputerPlayerName(1), ComputerPlayerName(13));
}

}  // namespace
}  // namespace bf
