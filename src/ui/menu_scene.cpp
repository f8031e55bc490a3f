/*
 * Builds the menu's widget tree in code and ties it to one ScreenManager. Build makes a canvas
 * with a holder for the pages and puts the loading overlay, the coins panel and the controller
 * frame beside that holder, so MenuHider can switch the pages off without touching them. A
 * language change discards the canvas and runs Build again, opening on the settings page.
 * SetupMenuScreens ties the building to the loading of the menu scene.
 */
#include "ui/menu_scene.h"

#include <utility>

#include "content/content_scenes.h"
#include "content/item_models.h"
#include "content/menu_stage.h"
#include "data/storage_controller.h"
#include "match/game_scenes.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/ads_widget.h"
#include "ui/free_money_screen.h"
#include "ui/game_connection_screen.h"
#include "ui/game_type_select_screen.h"
#include "ui/highscores_screen.h"
#include "ui/leaderboard_screen.h"
#include "ui/load_saved_game_screen.h"
#include "ui/main_menu_screen.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_gamepad_navigator.h"
#include "ui/menu_join_overlay.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"
#include "ui/new_version_checker.h"
#include "ui/review_game_widget.h"
#include "ui/scene_builds.h"
#include "ui/screen_manager.h"
#include "ui/settings_screen.h"
#include "ui/shop_screen.h"

namespace bf {

namespace {

using namespace menu_kit;

constexpr const char* CANVAS = "MenuScreens";

// Keeps the pages out of sight while a room asked for elsewhere is on its way.
class MenuHider : public Component {
 public:
  explicit MenuHider(std::function<bool()> hidden) : hidden_(std::move(hidden)) {}
  Ref<GameObject> pages;
  void Update() override {
    GameObject* p = pages.get();
    // With an empty predicate, the default of BuildMenuScreens, the pages are left as they are.
    if (!p || !hidden_) return;
    bool show = !hidden_();
    // SetActive is called on a change alone: a predicate that holds for 100 frames costs one call,
    // not 100.
    if (p->activeSelf() != show) p->SetActive(show);
  }

 private:
  std::function<bool()> hidden_;
};

// The stage behind the pages; our character on it is the shop's preview (built with the shop).
void BuildStage() {
  World& world = Device::Current().world();
  // Skipped when the scene already has an object with the root's name, so building the menu again
  // does not double the backdrop.
  if (!world.Find(content::menu_parts::ROOT)) content::BuildMenuBackdrop();
}

void BuildJoinOverlay(GameObject& canvas, ScreenManager& manager) {
  auto* overlay = canvas.AddComponent<MenuJoinOverlay>();
  RectTransform* layer = panel_kit::Layer(canvas.transform(), "LoadingIndicator", false, true);
  // The overlay and the manager point at the same layer, so the manager's loading indicator and
  // the join status are one window.
  overlay->window.Reset(layer->gameObject());
  manager.loadingIndicator.Reset(layer->gameObject());
  Transform* t = Card(layer->transform(), "LoadingCard", {0, 0}, {620, 260})->transform();
  Text* status =
      panel_kit::Label(t, "Status", menu_text::Get("loading"), 30, CENTER, {0, 55}, {580, 80}, true);
  status->wrap = true;
  overlay->status.Reset(status);
  overlay->retryButton.Reset(Pill(*overlay, t, "RetryButton", menu_text::Get("retry"), CENTER, {-120, -60},
                                  {210, 66}, ui::style::Green, [overlay] { overlay->Retry(); }));
  // The label and place are starting values; ShowStage moves the button to the middle while Retry
  // is hidden.
  overlay->closeButton.Reset(Pill(*overlay, t, "CloseButton", menu_text::Get("cancel"), CENTER, {120, -60},
                                  {210, 66}, QUIET, [overlay] { overlay->Close(); }));
}

void BuildNotEnoughMoney(Transform* canvas, ScreenManager& manager) {
  RectTransform* layer = panel_kit::Layer(canvas, "NotEnoughMoneyPanel", false, true);
  manager.notEnoughMoneyPanel.Reset(layer->gameObject());
  Transform* t = Card(layer->transform(), "CoinsCard", {0, 0}, {560, 280})->transform();
  Image* coin = ui::CreateImage(t, "Coin", ui::style::Yellow);
  coin->cornerRadius = 30;
  coin->outlineColor = panel_kit::BOX_EDGE;
  coin->outlineWidth = 3;
  panel_kit::Place(coin->rectTransform(), CENTER, {0, 80}, {60, 60});
  Caption(t, "Title", "not_enough_coins", CENTER, {0, 20}, {500, 44}, 34);
  panel_kit::Label(t, "Hint", menu_text::Get("not_enough_coins_hint"), 22, CENTER, {0, -22}, {500, 30});
  // The click handler holds a Ref and tests it, so a click after the manager is gone does nothing.
  Ref<ScreenManager> m(&manager);
  Pill(manager, t, "OkButton", menu_text::Get("ok"), CENTER, {0, -85}, {180, 62}, ui::style::Green, [m] {
    if (m) m->ShowNotEnoughMoneyPanel(false);
  });
}

// The game controller's focus frame, above everything on the canvas.
void BuildGamepadFrame(GameObject& canvas, ScreenManager& manager) {
  auto* nav = canvas.AddComponent<MenuGamepadNavigator>();
  nav->manager.Reset(&manager);
  Image* frame = ui::CreateImage(canvas.transform(), "GamepadFocus", Color::clear());
  // The frame lies over the focused widget, so it must not take pointer hits, or clicks would stop
  // at it.
  frame->raycastTarget = false;
  frame->cornerRadius = 20;
  frame->outlineColor = SELECTED;
  frame->outlineWidth = 5;
  frame->gameObject()->SetActive(false);
  nav->frame.Reset(frame);
}

// Clears the object's active state and the screen's own isActive flag together, so the two agree.
void Hide(BaseScreen* screen) {
  screen->gameObject()->SetActive(false);
  screen->isActive = false;
}

// Declared ahead because Build's language callback calls it and it calls Build in turn.
void RebuildForLanguage(std::function<bool()> stayHidden);

ScreenManager* Build(std::function<bool()> stayHidden, bool openSettings) {
  World::BuildScope build;
  GameObject* canvas = ui::CreateCanvas(CANVAS, {1280, 720}, 10);
  canvas->GetComponent<Canvas>()->matchWidthOrHeight = 1.0f;  // wide screens: as tall as it is
  auto* manager = canvas->AddComponent<ScreenManager>();
  RectTransform* pages = ui::CreateRect(canvas->transform(), "MenuPages");
  pages->Stretch();
  Transform* t = pages->transform();
  MainMenuScreen* main = BuildMainMenuScreen(t);
  manager->mainMenuScreen.Reset(main);
  manager->gameTypeSelectScreen.Reset(BuildGameTypeSelectScreen(t));
  manager->gameConnectionScreen.Reset(BuildGameConnectionScreen(t));
  SettingsScreen* settings = BuildSettingsScreen(t);
  // Captures a copy of stayHidden, which has to happen before the std::move further down empties
  // it. The copy carries the same hiding rule into the rebuilt pages.
  settings->languageChanged = [stayHidden] { RebuildForLanguage(stayHidden); };
  manager->settingsScreen.Reset(settings);
  manager->highscoresScreen.Reset(BuildHighscoresScreen(t));
  manager->freeMoneyScreen.Reset(FreeMoneyScreen::Build(t));
  // No manager field takes the leaderboard, so it is hidden here and not in the loop below.
  Hide(LeaderboardScreen::Build(t));
  manager->loadSavedGameScreen.Reset(BuildLoadSavedGameScreen(t));
  AdsWidget::Build(main->transform());
  BuildJoinOverlay(*canvas, *manager);
  BuildNotEnoughMoney(canvas->transform(), *manager);
  manager->shopScreen.Reset(ShopScreen::Build(t));
  // Hide uses the pointer without a null check, so each builder listed here has to return a
  // screen. The main page is left out because it is the one shown first.
  for (BaseScreen* s :
       {manager->gameTypeSelectScreen.get(), manager->gameConnectionScreen.get(),
        manager->settingsScreen.get(), manager->highscoresScreen.get(), manager->freeMoneyScreen.get(),
        manager->loadSavedGameScreen.get(), manager->shopScreen.get()})
    Hide(s);
  BuildGamepadFrame(*canvas, *manager);
  // The hider sits on the canvas, outside the holder it switches off, so hiding the pages does not
  // deactivate the hider itself.
  auto* hider = canvas->AddComponent<MenuHider>(std::move(stayHidden));
  hider->pages.Reset(pages->gameObject());
  manager->currentScreen.Reset(main);
  main->Show();
  // Opened through the manager once the main page is current, so that page is the one settings is
  // opened from.
  if (openSettings) manager->ShowScreen(settings);
  return manager;
}

// The pages are built again in the new language, on the settings page, going back to the menu.
void RebuildForLanguage(std::function<bool()> stayHidden) {
  World& world = Device::Current().world();
  if (GameObject* old = world.Find(CANVAS)) {
    // The old canvas lives to the end of the frame, so it is switched off and renamed first.
    // Otherwise it would still show over the new pages, and a lookup of CANVAS could return it.
    old->SetActive(false);
    old->SetName("MenuScreens(old)");
    world.Destroy(old);
  }
  // The new manager is the registered one, though the old one lives to the end of the frame.
  Device::Current().Get<ScreenManagerStatics>().instance.Reset(nullptr);
  Build(std::move(stayHidden), true);
}

}  // namespace

ScreenManager* BuildMenuScreens(std::function<bool()> stayHidden) {
  BuildStage();
  HighscoresScreen::CountOurKills();
  ScreenManager* manager = Build(std::move(stayHidden), false);
  // The update and rate prompts of the main page.
  NewVersionChecker::Create();
  ReviewGameWidget::Create();
  return manager;
}

void SetupMenuScreens(std::function<bool()> stayHidden) {
  // A local type that serves as the key for state kept on the device, so the done flag outlives
  // this call.
  struct Hooked {
    bool done = false;
  };
  // Each load passes a copy of stayHidden, because BuildMenuScreens moves from its own parameter;
  // moving the captured one would leave later loads with an empty predicate.
  BuildEachTimeSceneLoads(Device::Current().Get<Hooked>().done, scene_names::MAIN_MENU,
                          [stayHidden] { BuildMenuScreens(stayHidden); });
}

}  // namespace bf
