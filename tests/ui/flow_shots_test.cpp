// Pictures of the match panels as a player sees them: the team choice, the death window, the
// player list and each result table. Written only when BF_FLOW_SHOTS names a folder and an
// OpenGL renderer is available (run under xvfb-run); skipped otherwise.
#include <cstdlib>
#include <string>

#include "platform/render/render_system.h"
#include "ui/capture_flag_final_table.h"
#include "ui/flow_fixture.h"
#include "ui/kick_out_window.h"
#include "ui/players_list_widget.h"

// The system's OpenGL driver keeps a few small allocations until exit; they are not ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace bf::test {
namespace {

class FlowShots : public FlowTest {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("BF_FLOW_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "BF_FLOW_SHOTS is not set";
    folder = dir;
    withControls = true;
  }
  // `d` draws from now on; false without OpenGL.
  bool Draw(Device& d) {
    WindowOptions o{
        .headless = true, .width = 1280, .height = 720, .screenshotPath = folder + "/flow_last.png"};
    return AttachRenderer(d, o);
  }
  void Shot(Device& d, const std::string& name) {
    sim.Run(3);
    EXPECT_TRUE(SaveScreenshot(d, folder + "/" + name + ".png")) << name;
  }
  // Three players of `mode` in one room, `shooter` drawing; the team modes split 2 : 1.
  std::vector<Device*> Match(GameMode mode, double levelDuration = 220.0) {
    std::vector<Device*> ds;
    for (const char* name : {"Rudy", "Angry Rooster", "Boss"})
      ds.push_back(&Player(name, mode, levelDuration));
    bool teams = mode == GameMode::TeamFight || mode == GameMode::CaptureFlag;
    TeamID sides[] = {TeamID::TeamA, TeamID::TeamB, TeamID::TeamA};
    for (size_t i = 0; i < ds.size(); ++i)
      EXPECT_TRUE(Enter(*ds[i], i == 0, teams ? sides[i] : TeamID::None));
    EXPECT_TRUE(AllSeeAll(ds));
    return ds;
  }
  std::string folder;
};

TEST_F(FlowShots, TeamSelection) {
  Device& a = Player("Rudy", GameMode::TeamFight);
  Device& b = Player("Angry Rooster", GameMode::TeamFight);
  ASSERT_TRUE(Enter(a, true, TeamID::TeamA));
  ASSERT_TRUE(Enter(b, false, TeamID::TeamB));
  Device& c = Player("Boss", GameMode::TeamFight);
  if (!Draw(c)) GTEST_SKIP() << "no OpenGL renderer";
  ASSERT_TRUE(EnterRoom(c, false));
  sim.Run(3 * FPS);
  Shot(c, "team_selection");
}

TEST_F(FlowShots, DeathWindowAndPlayerList) {
  std::vector<Device*> ds = Match(GameMode::PvP);
  Device& b = *ds[1];
  if (!Draw(b)) GTEST_SKIP() << "no OpenGL renderer";
  SetKills(*ds[0], 4);
  SetKills(*ds[2], 1);
  sim.Run(FPS);
  Shot(b, "match_screen");
  sim.On(b, [&] { Panels(b).playersList->ShowPlayersList(); });
  Shot(b, "players_list");
  sim.On(b, [&] { Panels(b).playersList->Close(); });
  sim.On(b, [&] { Panels(b).kickOutWindow->CreatePlayersList(); });
  Shot(b, "kick_window");
  sim.On(b, [&] { Panels(b).kickOutWindow->Close(); });
  Kill(*ds[0], b);
  sim.Run(static_cast<int>(1.5f * FPS));
  Shot(b, "death_window");
  sim.Run(2 * FPS);
  Shot(b, "death_window_continue");
}

TEST_F(FlowShots, FreeForAllTable) {
  std::vector<Device*> ds = Match(GameMode::PvP, 20.0);
  if (!Draw(*ds[1])) GTEST_SKIP() << "no OpenGL renderer";
  int kills[] = {2, 5, 1};
  for (size_t i = 0; i < ds.size(); ++i) SetKills(*ds[i], kills[i]);
  ASSERT_TRUE(RunToMatchEnd(*ds[1], 25));
  sim.Run(FPS / 2);
  Shot(*ds[1], "final_table_pvp");
}

TEST_F(FlowShots, TeamFightTable) {
  std::vector<Device*> ds = Match(GameMode::TeamFight, 20.0);
  if (!Draw(*ds[0])) GTEST_SKIP() << "no OpenGL renderer";
  SetKills(*ds[0], 3);
  SetKills(*ds[1], 2);
  sim.On(*ds[0], [&] { Ours(*ds[0])->AddScore(30); });
  ASSERT_TRUE(RunToMatchEnd(*ds[0], 25));
  sim.Run(FPS / 2);
  Shot(*ds[0], "final_table_team_fight");
}

TEST_F(FlowShots, CaptureFlagTable) {
  std::vector<Device*> ds = Match(GameMode::CaptureFlag, 20.0);
  if (!Draw(*ds[1])) GTEST_SKIP() << "no OpenGL renderer";
  for (Device* d : ds) sim.On(*d, [] { CaptureFlagModeManager::instance()->SyncCFScore(3, 1); });
  ASSERT_TRUE(RunToMatchEnd(*ds[1], 25));
  sim.Run(FPS / 2);
  Shot(*ds[1], "final_table_capture_flag");
}

TEST_F(FlowShots, BattleRoyaleTable) {
  std::vector<Device*> ds = Match(GameMode::BattleRoyalePvP);
  if (!Draw(*ds[0])) GTEST_SKIP() << "no OpenGL renderer";
  sim.On(*ds[0], [&] { GC(*ds[0])->battleRoyaleStarted = true; });  // dropped in
  Kill(*ds[0], *ds[1]);
  sim.Run(FPS / 2);
  Kill(*ds[0], *ds[2]);
  sim.Run(FPS);
  Shot(*ds[0], "final_table_battle_royale");
}

}  // namespace
}  // namespace bf::test
