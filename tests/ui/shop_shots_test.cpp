// Pictures of the shop as a player sees it: every tab, a hat tried on, a purchase with too few
// coins, in English and Russian and on a wide screen. Written only when BF_SHOP_SHOTS names a
// folder and an OpenGL renderer is available (run under xvfb-run); skipped otherwise.
#include <cstdlib>
#include <string>

#include "data/local_store.h"
#include "data/shop_item.h"
#include "economy/shop_controller.h"
#include "menu_test_fixture.h"
#include "platform/render/render_system.h"
#include "ui/menu_texts.h"
#include "ui/shop_screen.h"

// The system's OpenGL driver keeps a few small allocations until exit; they are not ours.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace bf::test {
namespace {

struct Size {
  int width, height;
};

class ShopShots : public ::testing::TestWithParam<std::tuple<const char*, Size>> {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("BF_SHOP_SHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "BF_SHOP_SHOTS is not set";
    folder = dir;
  }
  std::string folder;
};

TEST_P(ShopShots, EveryTab) {
  auto [language, size] = GetParam();
  MenuDevice player("shots");
  {
    Device::Scope scope(player.device);
    Screen::SetResolution(size.width, size.height, false);
    WindowOptions o{.headless = true,
                    .width = size.width,
                    .height = size.height,
                    .screenshotPath = folder + "/shop_last.png"};
    if (!AttachRenderer(player.device, o)) GTEST_SKIP() << "no OpenGL renderer";
    menu_text::SetLanguage(language);
    player.device.scenes().LoadNow(scene_names::MAIN_MENU);
    LocalStore::SetCurrencyBalance(7);
  }
  std::string prefix = folder + "/shop_" + language + "_" + std::to_string(size.width) + "_";
  auto shot = [&](const std::string& name) {
    for (int i = 0; i < 30; ++i) player.Tick();
    EXPECT_TRUE(SaveScreenshot(player.device, prefix + name + ".png")) << name;
  };
  shot("menu");
  player.Tap("ShopButton");
  for (ProductMode mode : ShopController::Tabs()) {
    std::string name;
    for (auto [m, n] : EnumNames<ProductMode>::values)
      if (m == mode) name = n;
    ShopScreen* shop = player.Find<ShopScreen>("ShopScreen");
    {
      Device::Scope scope(player.device);
      shop->OnTab(mode);
    }
    shot("tab_" + name);
  }
  // A hat tried on, then bought with too few coins.
  player.Tap("Tab_tab_hats");
  player.Tick();
  player.Tap("Item_hat_cowboy");
  shot("hat_on");
  player.Tap("BuyButton");
  shot("not_enough_coins");
}

INSTANTIATE_TEST_SUITE_P(Languages, ShopShots,
                         ::testing::Values(std::tuple{"en", Size{1280, 720}},
                                           std::tuple{"ru", Size{1280, 720}},
                                           std::tuple{"en", Size{2400, 1080}}));

}  // namespace
}  // namespace bf::test
