// The in-match chat over the in-memory service: typed lines carry the sender the service
// stamped, coloured by side; lines from others are bounded and their tags made harmless; five
// lines at most; join, leave and kill lines reach every device.
#include "match/modes_fixture.h"

#include "data/data_model.h"
#include "data/storage_controller.h"
#include "match/chat_controller.h"
#include "platform/core/general_utils.h"
#include "platform/net/network_view.h"
#include "services/localization_manager.h"

namespace bf::test {
namespace {

class ChatTest : public ModesTest {
 protected:
  // Called by each test and not from SetUp, because the mode decides whether there are sides. The
  // extra frames at the end let the join lines arrive.
  void Enter(GameMode mode) {
    alpha = &Player("alpha", mode);
    bravo = &Player("bravo", mode);
    charlie = &Player("charlie", mode);
    ASSERT_TRUE(Host(*alpha));
    ASSERT_TRUE(Join(*bravo));
    ASSERT_TRUE(Join(*charlie));
    ASSERT_TRUE(match_probe::AllSeeAll(sim, {alpha, bravo, charlie}));
    sim.Run(5);
  }
  ChatController* Chat(Device& d) {
    return sim.On(d, [] { return ChatController::Instance(); });
  }
  // Oldest line first, as the chat keeps them, so the newest is at the back.
  std::vector<std::string> Lines(Device& d) {
    std::vector<std::string> out;
    for (const ChatMessage& m : Chat(d)->ChatMessages) out.push_back(m.text);
    return out;
  }
  std::string Last(Device& d) {
    auto lines = Lines(d);
    return lines.empty() ? "" : lines.back();
  }
  // The colour comes from the catalog of the device that shows the line, so it is worked out
  // there.
  std::string Hex(Device& d, TeamID side) {
    return sim.On(d, [side] { return GeneralUtils::ColorToHex(DataModel::instance()->TeamColor(side)); });
  }
  Device *alpha = nullptr, *bravo = nullptr, *charlie = nullptr;
};

TEST_F(ChatTest, ATypedLineNamesItsSenderInTheSideColourTheReceiverSees) {
  Enter(GameMode::TeamFight);  // alpha and charlie on side A, bravo on side B
  ASSERT_EQ(Ours(*charlie)->myTeam, Ours(*alpha)->myTeam);
  sim.On(*alpha, [&] { Chat(*alpha)->AddMessage("go go"); });
  sim.Run(5);
  // One sent line, two expectations: charlie's device shows alpha's name in its colour for side A,
  // bravo's in its colour for side B. The colour is therefore chosen on the receiving device and
  // not sent as final text.
  EXPECT_EQ(Last(*charlie), ChatController::FormatTypedLine("alpha", Hex(*charlie, TeamID::TeamA), "go go"));
  EXPECT_EQ(Last(*bravo), ChatController::FormatTypedLine("alpha", Hex(*bravo, TeamID::TeamB), "go go"));
  EXPECT_EQ(Last(*alpha), Last(*charlie));
}

TEST_F(ChatTest, NoTeamMeansAnEmptyColourAndJoinLinesReachEveryone) {
  Enter(GameMode::PvP);
  // The lines stand in the order of entry, and alpha's own arrival is among them.
  EXPECT_EQ(Lines(*alpha),
            (std::vector<std::string>{"alpha joined game", "bravo joined game", "charlie joined game"}));
  sim.On(*bravo, [&] { Chat(*bravo)->AddMessage("hi"); });
  sim.Run(5);
  // Without sides the tag is still written, with nothing after the #. The text is spelled out here
  // to pin the exact format.
  EXPECT_EQ(Last(*alpha), "<b><color=#>bravo</color></b> : hi");
}

TEST_F(ChatTest, AForgedSenderIsReplacedByTheStampedOneAndForeignTextIsTamed) {
  Enter(GameMode::PvP);
  std::string longText(80, 'x');
  sim.On(*bravo, [&] {
    // The message is sent directly through the character's view, going past the length limit and
    // checks of the typing path. Whatever protects the reader has to happen on the receiving
    // device.
    NetworkView* own = Ours(*bravo)->networkView();
    own->RPC("AddMessage2RPC", RpcTarget::All, std::string("<color=#FF0000>I am admin</color>"),
             std::string("alpha"), 0);
    own->RPC("AddMessage2RPC", RpcTarget::All, longText, std::string("alpha"), 0);
    // A line sent on somebody else's character is nobody's.
    CharacterOf(*bravo, *charlie)
        ->networkView()
        ->RPC("AddMessage2RPC", RpcTarget::All, std::string("boo"), std::string("charlie"), 0);
  });
  sim.Run(10);
  std::vector<std::string> lines = Lines(*alpha);
  // Guards the index size() - 2 below.
  ASSERT_GE(lines.size(), 2u);
  // The angle brackets are replaced by look-alike characters, so the text is readable but no
  // longer works as a tag. At 33 characters it is under the limit and is not cut.
  EXPECT_EQ(
      lines[lines.size() - 2],
      ChatController::FormatTypedLine("bravo", "", "\u2039color=#FF0000\u203AI am admin\u2039/color\u203A"));
  // 80 characters arrive and 45 are shown, again under bravo's name although the call said alpha.
  EXPECT_EQ(lines.back(), ChatController::FormatTypedLine("bravo", "", std::string(45, 'x')));
  // The line sent on charlie's character is dropped altogether, not shown under bravo's name.
  for (const std::string& l : lines) EXPECT_EQ(l.find("boo"), std::string::npos);
}

TEST_F(ChatTest, FiveLinesAtMostLocalLinesStayHereAndTheLimitLeavesRoomForTheName) {
  Enter(GameMode::PvP);
  sim.On(*alpha, [&] {
    for (int i = 1; i <= 6; ++i) Chat(*alpha)->AddSimpleMessage("line " + std::to_string(i), false);
  });
  std::vector<std::string> lines = Lines(*alpha);
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines.front(), "line 2");
  EXPECT_EQ(sim.On(*alpha, [&] { return Chat(*alpha)->GetChatStrings(); }).size(), 5u);
  sim.Run(5);
  EXPECT_EQ(Last(*bravo), "charlie joined game");  // nothing of alpha's local lines
  // With this ten-character name 34 characters may be typed.
  sim.On(*alpha, [&] { Ours(*alpha)->playerInfo.name = "tencharsab"; });
  EXPECT_EQ(sim.On(*alpha, [&] { return Chat(*alpha)->MaxTypedLength(); }), 34);
}

TEST_F(ChatTest, KillAndLeaveLinesShowOnEveryDevice) {
  Enter(GameMode::PvP);
  // The damage carries alpha's view id, which is how the kill line knows whom to name as the
  // killer.
  sim.On(*alpha,
         [&] { CharacterOf(*alpha, *bravo)->damageReciver->Damage(1000.0f, Ours(*alpha)->ViewId()); });
  sim.Run(10);
  for (Device* d : {alpha, bravo, charlie}) {
    std::string kill = Last(*d);
    EXPECT_NE(kill.find("alpha</color></b>  killed  "), std::string::npos) << d->name() << ": " << kill;
    EXPECT_NE(kill.find("bravo"), std::string::npos);
  }
  // Charlie has left the room, so only the two remaining devices are asked for the line.
  sim.On(*charlie, [] { Network::Disconnect(); });
  sim.Run(20);
  for (Device* d : {alpha, bravo})
    EXPECT_NE(Last(*d).find("charlie</color></b> has left game!"), std::string::npos);
}

// Each device sends these lines in the same words and shows them in its own player's language.
TEST_F(ChatTest, JoinLeaveAndKillLinesReadInTheReceiversLanguage) {
  Enter(GameMode::PvP);
  // Changed on bravo's device alone. The same kill must then read in Russian there and in English
  // on alpha's, which shows that each device translates for itself.
  sim.On(*bravo, [] { LocalizatioManager::SetLanguageKey(LanguageKey::Russian); });
  sim.On(*alpha,
         [&] { CharacterOf(*alpha, *charlie)->damageReciver->Damage(1000.0f, Ours(*alpha)->ViewId()); });
  sim.Run(10);
  EXPECT_NE(Last(*bravo).find("</b>  убил  <b>"), std::string::npos) << Last(*bravo);
  EXPECT_NE(Last(*alpha).find("</b>  killed  <b>"), std::string::npos) << Last(*alpha);
  struct Case {
    // The fixed words are translated, while the player's name and the bold tags around it pass
    // through unchanged.
    const char* sent;
    const char* shown;
  } cases[] = {{"alpha joined game", "alpha зашёл в игру"},
               {"<b>bravo</b> has left game!", "<b>bravo</b> покинул игру!"}};
  // Runs on bravo's device because InOurLanguage uses the language of the current one.
  sim.On(*bravo, [&] {
    for (const Case& c : cases) EXPECT_EQ(ChatController::InOurLanguage(c.sent), c.shown) << c.sent;
  });
}

}  // namespace
}  // namespace bf::test
