// The kick window: its rows, and the "KickPlayer" call that only the current master client's
// word makes a device leave the room.
#include "platform/ui/button.h"
#include "ui/flow_fixture.h"
#include "ui/kick_out_list_row.h"
#include "ui/kick_out_window.h"

namespace bf::test {
namespace {

// Puts three devices into one room and drives the kick window on each through the simulator. SetUp
// must finish before a test body starts, because the rows list the other players and both tests
// treat alpha, who enters first, as the master client. Rows reads what a window shows and
// PressRowOf clicks in it. The tests then run simulated frames and check the effect on every
// device, since a kick travels as a network call.
class KickTest : public FlowTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Enter(a, true));
    ASSERT_TRUE(Enter(b, false));
    ASSERT_TRUE(Enter(c, false));
    ASSERT_TRUE(AllSeeAll({&a, &b, &c}));
  }
  KickOutWindow* Kick(Device& d) { return Panels(d).kickOutWindow.get(); }
  // Inactive rows are skipped and child order is kept, so the result is what the player sees from
  // top to bottom, such as "1 alpha".
  std::vector<std::string> Rows(Device& d) {
    return sim.On(d, [&] {
      std::vector<std::string> out;
      for (Transform* t : Kick(d)->rowsContainer->transform()->children())
        if (auto* row = t->gameObject()->GetComponent<KickOutListRow>(); row && t->gameObject()->activeSelf())
          out.push_back(row->indexText->text + " " + row->playerNameText->text);
      return out;
    });
  }
  // A name without an active row clicks nothing and reports nothing, so the tests check Rows
  // before pressing.
  void PressRowOf(Device& d, const std::string& name) {
    sim.On(d, [&] {
      for (Transform* t : Kick(d)->rowsContainer->transform()->children())
        if (auto* row = t->gameObject()->GetComponent<KickOutListRow>();
            row && t->gameObject()->activeSelf() && row->playerNameText->text == name)
          row->kickButton->Click();
    });
  }
  bool StillPlaying(Device& d) { return sim.ClientOf(d).inRoom() && Scene(d) != GameController::MENU_SCENE; }

  Device& a = Player("alpha", GameMode::PvP);
  Device& b = Player("bravo", GameMode::PvP);
  Device& c = Player("charlie", GameMode::PvP);
};

TEST_F(KickTest, AKickFromAnyoneButTheMasterClientChangesNothing) {
  Tap(b, MatchPanelNames::KICK_BUTTON);
  EXPECT_TRUE(Shown(b, MatchPanelNames::KICK_WINDOW));
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"1 alpha", "2 charlie"}));
  PressRowOf(b, "charlie");  // bravo is not the master client: the button does nothing
  // A hand-made call from bravo is heard by everyone and ignored.
  int victim = Ours(c)->ViewId();
  sim.On(b, [&] {
    Kick(b)->GetComponent<NetworkView>()->RPC(KickOutWindow::KICK_PLAYER_RPC, RpcTarget::All, victim);
  });
  // Longer than a real kick needs to show its notice, so a wrongly obeyed call would be seen here.
  sim.Run(3 * FPS);
  EXPECT_TRUE(StillPlaying(c));
  EXPECT_FALSE(Shown(c, MatchPanelNames::KICKED_ME));
  EXPECT_EQ(GC(a)->Players.size(), 3u);
}

TEST_F(KickTest, AKickFromTheMasterClientSendsThatPlayerBackToTheMenu) {
  sim.On(a, [&] { Kick(a)->CreatePlayersList(); });
  EXPECT_EQ(Rows(a), (std::vector<std::string>{"1 bravo", "2 charlie"}));
  PressRowOf(a, "bravo");
  ASSERT_TRUE(sim.RunUntil([&] { return Shown(b, MatchPanelNames::KICKED_ME); }, FPS));
  EXPECT_FALSE(Shown(c, MatchPanelNames::KICKED_ME));  // not charlie's view
  // The kicked player stays in the room for at least this long after the notice appears, and only
  // then leaves for the menu.
  sim.Run(static_cast<int>(1.0f * FPS));
  EXPECT_TRUE(sim.ClientOf(b).inRoom());
  ASSERT_TRUE(sim.RunUntil([&] { return Scene(b) == GameController::MENU_SCENE; }, 2 * FPS));
  EXPECT_FALSE(sim.ClientOf(b).inRoom());
  sim.Run(FPS);
  EXPECT_TRUE(StillPlaying(a));
  EXPECT_TRUE(StillPlaying(c));
  EXPECT_EQ(CharacterOf(a, b), nullptr);
}

}  // namespace
}  // namespace bf::test
