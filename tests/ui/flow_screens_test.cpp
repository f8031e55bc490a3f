// The menu's screen manager and pages (the back chain of one level per page, the overlays,
// which manager is the registered one) and the match's pause window.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/rect_transform.h"
#include "ui/base_screen.h"
#include "ui/pause_window.h"
#include "ui/screen_manager.h"

namespace bf::test {
namespace {

// Exercises page navigation and the pause window on a bare device, with no match or network.
// CountingScreen counts show and hide calls on top of the base behaviour, so a test can tell a
// page that was hidden and shown again from one left alone. The ScreensTest fixture wires three
// such pages to a manager, with the menu as the current page. Tests then move forward with
// ShowScreen and back through each page's own back button, checking the manager's current page and
// the objects' active state. The pause window test builds its own device and objects.
class CountingScreen : public BaseScreen {
 public:
  int shows = 0, hides = 0;
  void OnShow() override {
    BaseScreen::OnShow();
    shows++;
  }
  void OnHide() override {
    BaseScreen::OnHide();
    hides++;
  }
};

class ScreensTest : public ::testing::Test {
 protected:
  // The menu is made current by assignment, not through ShowScreen, so it starts with no page to
  // go back to and no counted show.
  ScreensTest() {
    manager = GameObject::Create("ScreenManager")->AddComponent<ScreenManager>();
    menu = Page("MainMenuScreen", true);
    shop = Page("ShopScreen", false);
    settings = Page("SettingsScreen", false);
    manager->mainMenuScreen.Reset(menu);
    manager->currentScreen.Reset(menu);
  }
  // Pages start 400 units off to the side, so finding one at the origin later proves that showing
  // it moved it there.
  CountingScreen* Page(const std::string& name, bool active) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->transform()->SetLocalPosition({400, 0, 0});
    go->SetActive(active);
    return go->AddComponent<CountingScreen>();
  }
  static bool On(BaseScreen* s) { return s->gameObject()->activeSelf(); }

  Device device{DeviceOptions{.name = "menu"}};
  // Declared after the device and before the pages: the constructor body creates objects, which
  // needs a current device, and reverse destruction ends the scope before the device goes.
  Device::Scope scope{device};
  ScreenManager* manager;
  CountingScreen *menu, *shop, *settings;
};

TEST_F(ScreensTest, EachPageGoesBackToThePageItWasLastOpenedFrom) {
  EXPECT_TRUE(manager->IsINMainMenu());
  manager->ShowScreen(shop);
  EXPECT_TRUE(On(shop) && shop->isActive && !On(menu) && !menu->isActive);
  EXPECT_EQ(shop->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_FALSE(manager->IsINMainMenu());
  // Builds the chain menu, shop, settings; each back press below must undo exactly one step of it.
  manager->ShowScreen(settings);
  settings->OnBackButtonClick();
  EXPECT_EQ(manager->currentScreen.get(), shop);
  EXPECT_TRUE(On(shop) && !On(settings));
  shop->OnBackButtonClick();
  EXPECT_EQ(manager->currentScreen.get(), menu);
  EXPECT_TRUE(manager->IsINMainMenu());
}

TEST_F(ScreensTest, ShowingTheCurrentPageMakesItItsOwnWayBack) {
  manager->ShowScreen(shop);
  // Counts are taken after the first showing, so the checks below measure only what the repeated
  // one adds.
  int shows = shop->shows, hides = shop->hides;
  manager->ShowScreen(shop);
  // The page is now its own previous page, so the back button hides and shows it once more and
  // never reaches the menu: one extra show and hide from the repeat, a second from going back.
  EXPECT_EQ(shop->previousScreen.get(), shop);
  EXPECT_EQ(shop->shows, shows + 1);
  EXPECT_EQ(shop->hides, hides + 1);
  shop->OnBackButtonClick();
  EXPECT_EQ(shop->shows, shows + 2);
  EXPECT_EQ(shop->hides, hides + 2);
  EXPECT_TRUE(On(shop));
  EXPECT_EQ(manager->currentScreen.get(), shop);
}

TEST_F(ScreensTest, APageWithNoWayBackReturnsToTheMainMenu) {
  // settings was never opened through the manager: it has no page to go back to.
  settings->Show();
  // Set by hand because ShowScreen would record a previous page, and this case needs none.
  manager->currentScreen.Reset(settings);
  settings->OnBackButtonClick();
  EXPECT_EQ(manager->currentScreen.get(), menu);
  EXPECT_TRUE(On(menu));
  EXPECT_FALSE(On(settings));
}

TEST_F(ScreensTest, OverlaysAndTheRegisteredManager) {
  GameObject* loading = GameObject::Create("Loading");
  GameObject* money = GameObject::Create("NotEnoughMoney");
  loading->SetActive(false);
  money->SetActive(false);
  manager->loadingIndicator.Reset(loading);
  manager->notEnoughMoneyPanel.Reset(money);
  manager->ShowLoading(true);
  manager->ShowNotEnoughMoneyPanel(true);
  EXPECT_TRUE(loading->activeSelf() && money->activeSelf());
  manager->ShowLoading(false);
  EXPECT_FALSE(loading->activeSelf());

  EXPECT_EQ(ScreenManager::instance(), manager);
  auto* second = GameObject::Create("Second")->AddComponent<ScreenManager>();
  EXPECT_EQ(ScreenManager::instance(), manager);  // a live manager stays registered
  device.world().Destroy(manager->gameObject());
  // Runs a frame after the destroy so that the old manager is gone before the third is created;
  // the manager pointer must not be used from here on.
  device.Tick();
  auto* third = GameObject::Create("Third")->AddComponent<ScreenManager>();
  // The second manager is still alive, yet the third is registered: a manager that was turned down
  // earlier does not keep the later one out.
  EXPECT_EQ(ScreenManager::instance(), third);  // the gone one no longer counts
  (void)second;

  struct Scene {
    const char* name;
    bool menu;
  } scenes[] = {{"MainMenu", true}, {"Cyberpunk", false}};
  for (const Scene& s : scenes) {
    SceneManager::Register(std::string("screens_test_") + s.name, [] {});
    SceneManager::Register(s.name, [] {});
    // The menu check must follow the loaded scene, so each one is really loaded, with an empty
    // builder in place of its content.
    device.scenes().LoadNow(s.name);
    EXPECT_EQ(ScreenManager::IsInMenuScene(), s.menu) << s.name;
  }
}

TEST(PauseWindowTest, ResumeHidesItAndTheSavePanelFollowsItsSwitch) {
  Device device{DeviceOptions{.name = "pause"}};
  Device::Scope scope(device);
  GameObject* panel = GameObject::Create("PausePanel");
  GameObject* save = GameObject::Create("SaveGamePanel");
  save->SetActive(false);
  auto* pause = GameObject::Create("PauseWindow")->AddComponent<PauseWindow>();
  // The panel is an object apart from the one holding the component, so resuming is checked on the
  // panel.
  pause->window.Reset(panel);
  pause->saveGamePanel.Reset(save);
  EXPECT_EQ(PauseWindow::instance(), pause);
  pause->ShowSaveGamePanel(true);
  EXPECT_TRUE(save->activeSelf());
  pause->ShowSaveGamePanel(false);
  EXPECT_FALSE(save->activeSelf());
  pause->OnResume();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace bf::test
