// Renders the showcase under a virtual display and checks the picture a person would see: a
// real, colourful frame with the widgets where their layout puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/input/screen.h"
#include "platform/prefs/temp_dir.h"
#include "platform/render/screenshot.h"
#include "platform/showcase/showcase_scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_query.h"

namespace bf {
namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

struct Dominant {
  const char* name;
  float fx, fy;  // where to look inside the widget, as fractions from its bottom-left corner
  int channel;   // 0 red, 1 green, 2 blue, 3 light (all high)
};

TEST(ShowcaseScreenshot, ShowsAColourfulFrameWithWidgetsInPlace) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  const char* bin = std::getenv("BF_BIN");
  ASSERT_NE(bin, nullptr);
  test::TempDir scratch;  // of its own: other runs of this test on the machine write theirs
  std::string png = (scratch.path() / "bf_showcase_test.png").string();
  std::filesystem::remove(png);
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1920x1080x24' ") + bin +
                    "/showcase_shot --width 1280 --height 720 --frames 40 --out " + png + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  Picture img;
  ASSERT_TRUE(ReadPng(png, img));
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  ImageSummary all = Summarize(img);
  EXPECT_GT(all.distinctColors, 300);
  EXPECT_GT(all.lumaStdDev, 25.0);

  // The same scene laid out headless tells where each widget must be.
  Device device;
  Device::Scope scope(device);
  Screen::SetResolution(1280, 720, false);
  RegisterShowcaseScene();
  ASSERT_TRUE(device.scenes().LoadNow("Showcase"));
  device.Tick();
  Canvas::ForceUpdateCanvases();
  for (Dominant d : {Dominant{"PlayButton", 0.12f, 0.5f, 1}, Dominant{"FireButton", 0.2f, 0.5f, 0},
                     Dominant{"JumpButton", 0.2f, 0.5f, 2}, Dominant{"HealthFill", 0.15f, 0.5f, 0},
                     Dominant{"FuelFill", 0.1f, 0.5f, 2}, Dominant{"JoystickKnob", 0.5f, 0.15f, 3},
                     Dominant{"NameField", 0.9f, 0.5f, 3}}) {
    SCOPED_TRACE(d.name);
    GameObject* go = device.world().Find(d.name);
    ASSERT_NE(go, nullptr);
    Rect r = ui::ScreenRect(go);
    int x = static_cast<int>(r.x + r.width * d.fx),
        y = img.height - 1 - static_cast<int>(r.y + r.height * d.fy);
    Color c = img.At(x, y);
    if (d.channel == 3) {
      EXPECT_GT(std::min({c.r, c.g, c.b}), 0.75f) << c.r << " " << c.g << " " << c.b;
    } else {
      float own = d.channel == 0 ? c.r : d.channel == 1 ? c.g : c.b;
      float other = d.channel == 0 ? std::max(c.g, c.b) : d.channel == 1 ? std::max(c.r, c.b) : c.r;
      EXPECT_GT(own, other + 0.1f) << c.r << " " << c.g << " " << c.b;
    }
  }
  // Sky above, meadow below, in the middle of the view.
  Color sky = img.At(800, 40), grass = img.At(720, 600);
  EXPECT_GT(sky.b, sky.r + 0.1f);
  EXPECT_GT(grass.g, grass.b + 0.1f);
}

}  // namespace
}  // namespace bf
