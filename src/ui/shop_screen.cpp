/*
 * Assembles the shop page, sets up its stands on the menu stage and connects both to
 * ShopController, which handles the items and the purchases. Build puts the page and the
 * controller on one object and fills in the controller's references before asking for the preview
 * character. A tab tap goes to the controller first, and the tabs are then marked from the mode it
 * holds. Showing and hiding the page move the main camera between the shop's stand and the menu's
 * own point.
 */
#include "ui/shop_screen.h"

#include <string>

#include "content/menu_stage.h"
#include "economy/shop_controller.h"
#include "economy/shop_item_button.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_factory.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"
#include "ui/screen_manager.h"
#include "weapons/gun_props_widget.h"

namespace bf {

namespace {

using namespace menu_kit;

struct TabLabel {
  ProductMode mode;
  const char* key;
};

// Looked up by mode, so the order here doesn't matter: the order on screen comes from
// ShopController::Tabs().
constexpr TabLabel TAB_LABELS[] = {{ProductMode::WeaponsCat1, "tab_weapons"},
                                   {ProductMode::WeaponsCat2, "tab_heavy_weapons"},
                                   {ProductMode::Players, "tab_skins"},
                                   {ProductMode::Hats, "tab_hats"},
                                   {ProductMode::Eyes, "tab_eyes"},
                                   {ProductMode::Smiles, "tab_beaks"},
                                   {ProductMode::Shoes, "tab_shoes"},
                                   {ProductMode::Vehicles, "tab_vehicles"},
                                   {ProductMode::OtherVehicles, "tab_other_vehicles"},
                                   {ProductMode::Horses, "tab_horses"},
                                   {ProductMode::Pets, "tab_pets"},
                                   {ProductMode::Bodyguards, "tab_bodyguards"}};

// A mode missing from the table gets the generic "shop" key. The result must not be null, since
// BuildTabs builds an object name from it.
const char* TabKey(ProductMode mode) {
  for (const TabLabel& t : TAB_LABELS)
    if (t.mode == mode) return t.key;
  return "shop";
}

// A point on the stage the camera or a preview stands at, looking at `target`.
GameObject* Stand(Transform* stage, const char* name, Vector3 at, Vector3 target) {
  GameObject* go = GameObject::Create(name, stage);
  // The position has to be set before LookAt, which works out the direction from it.
  go->transform()->SetPosition(at);
  go->transform()->LookAt(target);
  return go;
}

// The position is given in world space but the yaw is local, so a turned stage would turn the
// pivot with it.
GameObject* Pivot(Transform* stage, const char* name, Vector3 at, float yaw) {
  GameObject* go = GameObject::Create(name, stage);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalEulerAngles({0, yaw, 0});
  return go;
}

// Passes a failed lookup on as null, so the reference it fills stays empty.
GameObject* Found(Transform* t) { return t ? t->gameObject() : nullptr; }

// The stage must already be in the current device's world. Without it the references stay empty
// and the page is still built; PlaceCamera then leaves the camera where it is.
void BuildStands(ShopScreen& s, ShopController& c) {
  GameObject* stage = Device::Current().world().Find(content::menu_parts::ROOT);
  if (!stage) return;
  Transform* t = stage->transform();
  c.menuPlayerPivot.Reset(Found(t->Find(content::menu_parts::PLAYER_PIVOT)));
  s.menuCameraPoint.Reset(Found(t->Find(content::menu_parts::CAMERA_POINT)));
  // The stage shows on the right of the page, beside the list.
  GameObject* general = Stand(t, "ShopCamGeneral", {-0.9f, 1.8f, -5.2f}, {-0.9f, 1.1f, 0});
  // The general and guard modes share one stand, so moving it changes both views.
  c.mainCamPosForGeneralMode.Reset(general);
  c.mainCamPosForGuardMode.Reset(general);
  // Farther back than the general stand, 8.5 against 5.2, and farther to the side, 2.6 against
  // 0.9, so that a bigger model still fits beside the list.
  c.mainCamPosForVehicleMode.Reset(Stand(t, "ShopCamVehicle", {-2.6f, 2.8f, -8.5f}, {-2.6f, 0.8f, 0}));
  s.CameraPosForThisScreen.Reset(general);
  s.playerPosForThisScreen.Reset(c.menuPlayerPivot.get());
  c.shopCarPivot.Reset(Pivot(t, "ShopCarPivot", {0, 0.4f, 0}, 215));
  c.shopPetPivot.Reset(Pivot(t, "ShopPetPivot", {0, 0.4f, 0}, 200));
  c.shopBogyguardPivot.Reset(Pivot(t, "ShopGuardPivot", {0, 0.4f, 0}, 180));
}

// Returns the value label, which starts out empty. The caption is fixed once made, so no reference
// to it is kept.
Text* StatLine(Transform* parent, const std::string& name, const char* key, float y) {
  panel_kit::Label(parent, name + "Caption", menu_text::Get(key), 20, TOP_LEFT, {110, y}, {200, 28});
  Text* value = panel_kit::Label(parent, name, "", 22, TOP_LEFT, {280, y}, {120, 28}, true);
  return value;
}

GunPropsWidget* BuildGunStats(Transform* page) {
  // The position is that of the card's middle: 170 in from the right less half the width of 300
  // leaves a margin of 20.
  Image* card = panel_kit::Box(page, "GunPropsWidget", TOP_RIGHT, {-170, -230}, {300, 120});
  auto* w = card->gameObject()->AddComponent<GunPropsWidget>();
  Transform* t = card->transform();
  w->damage.Reset(StatLine(t, "Damage", "damage_per_second", -30));
  w->accurancy.Reset(StatLine(t, "Accuracy", "accuracy", -62));
  w->currentLevel.Reset(StatLine(t, "Level", "weapon_level", -94));
  return w;
}

void BuildTabs(ShopScreen& s, Transform* page) {
  const float width = 100.0f, gap = 4.0f;
  const auto& tabs = ShopController::Tabs();
  // Centres the row on the page. Twelve tabs, for example, give -(104 × 11) / 2 = -572 for the
  // first and +572 for the last. The count becomes a float before 1 is taken off, so an empty list
  // can't wrap round.
  float x0 = -(width + gap) * (static_cast<float>(tabs.size()) - 1) * 0.5f;
  for (size_t i = 0; i < tabs.size(); ++i) {
    // Copied so that the tab's callback keeps its own mode after the loop moves on.
    ProductMode mode = tabs[i];
    const char* key = TabKey(mode);
    Button* b = Pill(s, page, std::string("Tab_") + key, menu_text::Get(key), TOP,
                     {x0 + static_cast<float>(i) * (width + gap), -122}, {width, 46}, QUIET,
                     [&s, mode] { s.OnTab(mode); });
    if (Text* label = b->gameObject()->GetComponentInChildren<Text>()) label->fontSize = 17;
    // The mode is kept beside its button so that MarkTab can compare it with the controller's.
    s.tabButtons.emplace_back(mode, Ref<Button>(b));
  }
}

void BuildList(ShopController& c, Transform* page) {
  ScrollRect* view = ui::CreateScrollView(page, "ItemList", ui::ListLayout::Grid);
  panel_kit::Place(view->GetComponent<RectTransform>(), {0, 0.5f}, {20 + 250, -60}, {500, 500});
  // Relies on the child names the scroll view is created with. If the path isn't found, the grid
  // setup is skipped and the controller gets no content object.
  Transform* content = view->transform()->Find("Viewport/Content");
  if (auto* grid = content ? content->gameObject()->GetComponent<GridLayoutGroup>() : nullptr) {
    grid->cellSize = {150, 176};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Three cells of 150 and two gaps of 10 take 470 of the view's 500. A fourth column would need
    // 630.
    grid->constraintCount = 3;
  }
  c.scrollViewContent.Reset(Found(content));
  // Captures nothing, so the controller can call it at any time to make an item button under the
  // parent it passes.
  c.ShopItemButtonTemplate = [](Transform* parent) { return ShopItemButton::Create(parent); };
}

// The balance, the selected item's price, why it cannot be bought, and the buy or apply button.
void BuildBuyBox(ShopScreen& s, ShopController& c, Transform* page) {
  Image* box = panel_kit::Box(page, "BuyBox", BOTTOM_RIGHT, {-200, 125}, {360, 210});
  Transform* t = box->transform();
  c.BalanceLabel.Reset(panel_kit::Label(t, "BalanceLabel", "", 24, TOP, {0, -24}, {340, 30}, true));
  Image* coin = ui::CreateImage(t, "Coin", ui::style::Yellow, Image::Shape::Ellipse);
  coin->outlineColor = panel_kit::BOX_EDGE;
  coin->outlineWidth = 2;
  panel_kit::Place(coin->rectTransform(), TOP, {-50, -64}, {32, 32});
  c.PriceLabel.Reset(panel_kit::Label(t, "PriceLabel", "", 32, TOP, {30, -64}, {140, 40}, true));
  c.MessageLabel.Reset(panel_kit::Label(t, "MessageLabel", "", 20, TOP, {0, -98}, {340, 26}));
  c.MessageLabel->color = WARNING;
  // The buttons hold a checked reference in place of a raw pointer, so a click after the
  // controller is gone does nothing.
  Ref<ShopController> ctl(&c);
  c.BuyButton.Reset(
      Pill(c, t, "BuyButton", menu_text::Get("buy"), BOTTOM, {0, 42}, {300, 66}, ui::style::Green, [ctl] {
        if (ctl) ctl->OmBuyBtnClick();
      }));
  // Has the same place and size as the buy button, so the two must not be active together. Nothing
  // here chooses between them.
  Button* apply =
      Pill(c, t, "ApplyButton", menu_text::Get("apply"), BOTTOM, {0, 42}, {300, 66}, ui::style::Blue, [ctl] {
        if (ctl) ctl->OmApplyBtnClick();
      });
  c.ApplyButton.Reset(apply);
  c.ApplyBtnLabel.Reset(apply->gameObject()->GetComponentInChildren<Text>());
  Pill(s, page, "FreeCoinsButton", menu_text::Get("free_coins"), TOP_RIGHT, {-130, -52}, {210, 60},
       ui::style::Yellow, [&s] { s.OnFreeCoinsBtn(); });
}

// Puts our character on the stage as soon as the catalog can dress it, shop page shown or not.
class MenuPlayerMaker : public Component {
 public:
  // Reads as null once the controller is gone, and Update then does nothing.
  Ref<ShopController> shop;
  void Update() override {
    // Tries again each frame until the controller has a preview, and would start again if that
    // preview went away.
    if (ShopController* c = shop.get(); c && !c->playerShopPreview) c->CreateMenuPlayer();
  }
};

}  // namespace

ShopScreen* ShopScreen::Build(Transform* canvas) {
  RectTransform* page = Page(canvas, "ShopScreen", false);
  auto* s = page->gameObject()->AddComponent<ShopScreen>();
  PageTitle(page->transform(), "shop_screen_title");
  BackButton(page->transform(), *s);
  auto* c = page->gameObject()->AddComponent<ShopController>();
  s->controller.Reset(c);
  BuildStands(*s, *c);
  BuildTabs(*s, page->transform());
  BuildList(*c, page->transform());
  BuildBuyBox(*s, *c, page->transform());
  c->gunPropsWidget.Reset(BuildGunStats(page->transform()));
  // The manager may not exist yet at this point. OnShow fills in the panel if it is still missing.
  if (ScreenManager* m = ScreenManager::instance())
    c->NotEnoughMoneyPanel.Reset(m->notEnoughMoneyPanel.get());
  // Goes on the canvas because the page is built inactive and its own components would get no
  // updates.
  canvas->gameObject()->AddComponent<MenuPlayerMaker>()->shop.Reset(c);
  // The first attempt is made at once. If the catalog isn't ready, the component added above keeps
  // trying.
  c->CreateMenuPlayer();
  return s;
}

void ShopScreen::OnFreeCoinsBtn() {
  // Going through the manager records this page in the back chain, so leaving the free coins page
  // returns here.
  if (ScreenManager* m = ScreenManager::instance()) m->ShowScreen(m->freeMoneyScreen.get());
}

void ShopScreen::OnTab(ProductMode mode) {
  if (ShopController* c = controller.get()) c->OnBtnChangeMode(mode);
  // Must follow the mode change, because the marks are read from the controller's productMode.
  MarkTab();
}

void ShopScreen::MarkTab() {
  ShopController* c = controller.get();
  for (auto& [mode, button] : tabButtons)
    if (button && c) MarkChosen(*button, mode == c->productMode);
}

// Copies the stand's pose once and doesn't follow it afterwards. With no main camera or no stand,
// the camera is left alone.
void ShopScreen::PlaceCamera(GameObject* stand) {
  Camera* cam = Camera::main();
  if (!cam || !stand) return;
  cam->transform()->SetPosition(stand->transform()->position());
  cam->transform()->SetRotation(stand->transform()->rotation());
}

void ShopScreen::Start() {
  // Sets the camera for a page already shown when it starts. A hidden page must not take the
  // camera from the menu.
  if (isActive) PlaceCamera(CameraPosForThisScreen.get());
}

void ShopScreen::OnShow() {
  BaseScreen::OnShow();
  PlaceCamera(CameraPosForThisScreen.get());
  if (ShopController* c = controller.get()) {
    // Second chance to get the shared panel, in case there was no manager during Build. It comes
    // before the controller's OnShow so that the panel is already set there.
    if (!c->NotEnoughMoneyPanel)
      if (ScreenManager* m = ScreenManager::instance())
        c->NotEnoughMoneyPanel.Reset(m->notEnoughMoneyPanel.get());
    c->OnShow();
  }
  // Comes after the controller's OnShow, so the marks match the mode it ends up in.
  MarkTab();
}

void ShopScreen::OnHide() {
  BaseScreen::OnHide();
  // Returns the camera to the menu's point before the controller clears up. If the stage was
  // missing at build time, this has no effect.
  PlaceCamera(menuCameraPoint.get());
  if (ShopController* c = controller.get()) c->OnLeaveShop();
}

}  // namespace bf
