// The match screen's layout on a phone-shaped and a wide screen: the top bar's widgets and the
// controls' top buttons never cover each other, and the player list waits for its button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera_input/match_controls.h"
#include "hud_fixture.h"
#include "platform/ui/ui_query.h"
#include "ui/death_match_panel.h"
#include "ui/match_panels.h"

namespace bf::test {
namespace {

struct Layout {
  int width, height;
  GameMode mode;
};

class HudLayoutTest : public HudTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void StartFullScreen() {
    Screen::SetResolution(GetParam().width, GetParam().height, false);
    MatchControls::Build();
    StartMatch(GetParam().mode);
    BuildMatchPanels();
    Frames(2);
    Canvas::ForceUpdateCanvases();
  }

  // The shown widgets of the top of the screen, ours and the controls', with their names.
  static std::vector<std::pair<std::string, GameObject*>> TopOfScreen() {
    std::vector<std::pair<std::string, GameObject*>> shown;
    for (const char* n : {HudNames::PAUSE_BUTTON, HudNames::CLOCK_PLATE, HudNames::FRAGS_PLATE,
                          HudNames::TEAM_A_PLATE, HudNames::TEAM_B_PLATE, HudNames::LEVEL, HudNames::MESSAGE,
                          MatchPanelNames::PLAYERS_BUTTON, MatchPanelNames::KICK_BUTTON, "AutoshootPlate",
                          MatchControls::VIEW_MODE, MatchControls::CAMERA_TYPE, MatchControls::KEYS_HINT})
      if (Shown(n)) shown.emplace_back(n, ui::Find<RectTransform>(n)->gameObject());
    // The free-for-all scoreboard shares its name with the score widget's mode panel.
    if (DeathMatchPanel* board = MatchPanels::Current().deathMatch.get();
        board && board->gameObject()->activeInHierarchy())
      shown.emplace_back("scoreboard", board->gameObject());
    return shown;
  }
};

TEST_P(HudLayoutTest, TopOfTheScreenHasNoTwoWidgetsOverEachOther) {
  StartFullScreen();
  auto shown = TopOfScreen();
  ASSERT_TRUE(Shown(HudNames::CLOCK_PLATE));
  ASSERT_TRUE(Shown(MatchControls::CAMERA_TYPE));
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(ui::ScreenRect(shown[i].second).Overlaps(ui::ScreenRect(shown[j].second)))
          << shown[i].first << " and " << shown[j].first;
}

TEST_P(HudLayoutTest, ClockLeadsTheTopBar) {
  StartFullScreen();
  Rect clock = ui::ScreenRect(ui::Find<RectTransform>(HudNames::CLOCK_PLATE)->gameObject());
  for (const char* n :
       {HudNames::PAUSE_BUTTON, HudNames::FRAGS_PLATE, HudNames::TEAM_A_PLATE, HudNames::TEAM_B_PLATE,
        MatchPanelNames::PLAYERS_BUTTON, MatchPanelNames::KICK_BUTTON}) {
    if (!Shown(n)) continue;
    Rect r = ui::ScreenRect(ui::Find<RectTransform>(n)->gameObject());
    EXPECT_LT(r.height, clock.height) << n;
    EXPECT_LT(r.width * r.height, clock.width * clock.height) << n;
  }
  EXPECT_LT(clock.xMax(), Screen::width() / 2.0f);  // left of the controls' buttons
}

TEST_P(HudLayoutTest, PlayerListOpensOnlyFromItsButton) {
  StartFullScreen();
  EXPECT_FALSE(Shown(MatchPanelNames::PLAYERS_LIST));
  ui::TapObject(device, ui::Find<RectTransform>(MatchPanelNames::PLAYERS_BUTTON)->gameObject());
  EXPECT_TRUE(Shown(MatchPanelNames::PLAYERS_LIST));
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest,
                         ::testing::Values(Layout{1280, 720, GameMode::PvP},
                                           Layout{1280, 720, GameMode::TeamFight},
                                           Layout{2400, 1080, GameMode::PvP},
                                           Layout{2400, 1080, GameMode::TeamFight}));

}  // namespace
}  // namespace bf::test
