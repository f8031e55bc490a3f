// Renders a map through the first- and third-person cameras under a virtual display and checks
// what a person would see: the controls where their layout puts them, the aim marker in the
// middle, and the over-the-shoulder view showing the character where the eye view does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "camera_input/match_controls.h"
#include "platform/core/device.h"
#include "platform/input/screen.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/temp_dir.h"
#include "platform/render/screenshot.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"

namespace bf {
namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

bool Shoot(const std::string& camera, const std::string& png) {
  const char* bin = std::getenv("BF_BIN");
  if (!bin) return false;
  std::filesystem::remove(png);
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1920x1080x24' ") + bin +
                    "/match_view_shot --map Cyberpunk --camera " + camera + " --frames 150 --out " + png +
                    " > /dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

Color At(const Picture& img, Vector2 screen) {
  return img.At(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
}

TEST(MatchViewScreenshot, ShowsTheControlsOverBothOnFootViews) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir scratch;  // of its own: other runs of this test on the machine write theirs
  const std::filesystem::path& dir = scratch.path();
  std::string fpsPng = (dir / "bf_match_fps.png").string(), tpsPng = (dir / "bf_match_tps.png").string();
  ASSERT_TRUE(Shoot("fps", fpsPng));
  ASSERT_TRUE(Shoot("tps", tpsPng));
  Picture fps, tps;
  ASSERT_TRUE(ReadPng(fpsPng, fps));
  ASSERT_TRUE(ReadPng(tpsPng, tps));
  ASSERT_EQ(fps.width, 1280);
  ASSERT_EQ(fps.height, 720);
  EXPECT_GT(Summarize(fps).distinctColors, 150);

  // Where the widgets are: the same controls laid out headless.
  Device device;
  Device::Scope scope(device);
  PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
  Screen::SetResolution(1280, 720, false);
  MatchControls::Build();
  Canvas::ForceUpdateCanvases();
  auto center = [](const char* name) {
    return ui::ScreenCenter(ui::Find<RectTransform>(name)->gameObject());
  };
  for (const Picture* img : {&fps, &tps}) {
    Color fire = At(*img, center(MatchControls::SHOOT) + Vector2{-55, 0});
    EXPECT_GT(fire.r, std::max(fire.g, fire.b) + 0.2f) << "the red shoot button";
    Color jump = At(*img, center(MatchControls::JUMP) + Vector2{-40, 0});
    EXPECT_GT(jump.b, jump.r + 0.2f) << "the blue jump button";
    Color aim = At(*img, center(MatchControls::AIM));
    EXPECT_GT(std::min({aim.r, aim.g, aim.b}), 0.8f) << "the aim marker's dot";
  }
  // The third-person view has the character's white head and body left of the middle and below
  // it; the first-person view draws none of our own body there.
  Rect body{405, 230, 110, 140};
  EXPECT_GT(Summarize(tps, body).meanLuma, Summarize(fps, body).meanLuma + 30.0);
}

}  // namespace
}  // namespace bf
