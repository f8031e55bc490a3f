/*
 * Runs the inventory panel: the tabs come from the allowed categories, the grid from the chosen
 * one, and a press on a grid button goes to our player's inventory manager. Build wires the
 * objects, Start fills the tabs and hides the panel, and each opening through Show rebuilds the
 * grid, so ownership and locks are read afresh. shown_ remembers the last category between
 * openings. The component sits on the outer window object and hides only a layer below it, so
 * Update still hears the keys while the panel is closed.
 */
#include "ui/inventary_widget.h"

#include <cctype>

#include "camera_input/desktop_controls.h"
#include "data/catalog.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/ui_factory.h"
#include "sandbox/inventory_templates.h"
#include "sandbox/player_inventary_manager.h"
#include "services/localization_manager.h"
#include "ui/inventary_item_button.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace panel_kit;

constexpr Vector2 TAB_SIZE{112, 46};
constexpr Vector2 ITEM_SIZE{124, 118};
const Color TAB = Color::FromRGB(0x5B6B8C);
const Color TAB_CHOSEN = Color::FromRGB(0xFFD84D);

// "WoodenCrate" reads "Wooden Crate".
std::string Spaced(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // A space goes in only where a capital follows a non-capital, so a run of capitals stays
    // whole: "TNTBox" is returned unchanged.
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
        !std::isupper(static_cast<unsigned char>(name[i - 1])))
      out += ' ';
    out += c;
  }
  return out;
}

// An item in the player's language, by its template: "WoodenCrate" has the text "item_wooden_crate";
// a template the texts do not know reads as its spaced name.
std::string ItemTitle(const std::string& templateName) {
  std::string key = "item_";
  for (char c : Spaced(templateName))
    key += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return LocalizatioManager::localizedStringsEnglish().count(key) ? LocalizatioManager::GetStringByKey(key)
                                                                  : Spaced(templateName);
}

// An item with no shop entry counts as owned.
bool Owned(const InventoryObjectTemplate& item) { return !item.shop() || item.shop()->IsBought(); }

void SetActive(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.get()) g->SetActive(active);
}

// A category's tab in the player's language; the catalog's own name for a kind it does not know.
std::string CategoryTitle(const InventoryCategory& category) {
  // The order must match the values of InventoryCategoryType, which index this table: 0 gives
  // "tab_props", and 8 or more falls back to the catalog's name.
  static constexpr const char* KEYS[] = {"tab_props", "tab_vehicles",       "tab_buildings", "tab_pets",
                                         "tab_memes", "tab_other_vehicles", "tab_horses",    "tab_food"};
  auto index = static_cast<size_t>(category.categoryType);
  return index < std::size(KEYS) ? menu_text::Get(KEYS[index]) : category.name;
}

}  // namespace

// The pointers lead into the catalog's own list, so that list must stay in place as long as the
// tabs' handlers hold them.
std::vector<const InventoryCategory*> InventaryWidget::Categories() {
  std::vector<const InventoryCategory*> out;
  const SandboxArena& arena = SandboxSeams::Current().arena;
  for (const InventoryCategory& c : InventoryTemplates::Categories())
    if (arena.IsCategoryAllowed(c.categoryType)) out.push_back(&c);
  return out;
}

void InventaryWidget::Start() {
  SandboxSeams::Current().panel = this;
  BuildTabs();
  CloseWidget();
}

void InventaryWidget::OnDestroy() {
  // Clears the slot only if it still holds this panel, so a panel registered later is not wiped
  // out.
  if (SandboxSeams::Current().panel == this) SandboxSeams::Current().panel = nullptr;
}

void InventaryWidget::Update() {
  if (Input::GetKeyDown(KeyCode::I) || Input::GetKeyDown(KeyCode::Tab)) {
    // Hiding the call button also turns these keys off. Show toggles, so the same key closes the
    // panel again.
    if (mainCallBtn && mainCallBtn->activeInHierarchy()) Show();
  } else if (isOpen() && Input::GetKeyDown(KeyCode::Escape)) {
    CloseWidget();
  }
}

void InventaryWidget::BuildTabs() {
  Transform* container = categoriesTabsContainer ? categoriesTabsContainer->transform() : nullptr;
  if (!container) return;
  ClearRows(container);
  tabs.clear();
  std::vector<const InventoryCategory*> categories = Categories();
  for (const InventoryCategory* c : categories) {
    auto* tab = InventaryItemButton::Create(container, "Tab_" + c->name, TAB_SIZE);
    tab->SetTitle(CategoryTitle(*c));
    if (Image* icon = tab->icon.get()) icon->gameObject()->SetActive(false);
    if (Text* t = tab->title.get()) {
      t->fontSize = 18;
      t->rectTransform()->Stretch();
    }
    tab->button->onClick.Subscribe(this, [this, c] { BuildItems(*c); });
    tabs.emplace_back(tab);
  }
  if (!categories.empty()) BuildItems(*categories.front());
}

void InventaryWidget::BuildItems(const InventoryCategory& category) {
  shown_ = category.categoryType;
  // The chosen tab is recognised by the object name BuildTabs gave it, so both places must use the
  // same "Tab_" prefix.
  for (auto& tab : tabs)
    if (InventaryItemButton* t = tab.get())
      if (Image* img = t->button->GetComponent<Image>())
        img->color = t->gameObject()->name() == "Tab_" + category.name ? TAB_CHOSEN : Color::white();
  Transform* container = itemsContainer ? itemsContainer->transform() : nullptr;
  if (!container) return;
  // Our handlers come off while the old buttons can still be reached, before ClearRows takes their
  // rows and the list is emptied.
  for (auto& old : items)
    if (InventaryItemButton* b = old.get()) b->button->onClick.UnsubscribeOwner(this);
  ClearRows(container);
  items.clear();
  for (const auto& entry : category.items) {
    const InventoryObjectTemplate* item = entry.get();
    auto* b = InventaryItemButton::Create(container, "Item_" + item->templateName, ITEM_SIZE);
    b->SetIcon(item->color, item->templateName);
    b->SetTitle(ItemTitle(item->templateName));
    if (!Owned(*item) || !InventoryTemplates::Spawnable(*item)) b->SetLocked();
    // This text replaces the usual lock wording, also for an item that is both unbought and not
    // spawnable.
    if (!InventoryTemplates::Spawnable(*item))
      if (Transform* t = b->lockImg->transform()->Find("LockText"))
        t->gameObject()->GetComponent<Text>()->text = menu_text::Get("coming_soon");
    b->button->onClick.Subscribe(this, [this, item] { OnItemClick(*item); });
    items.emplace_back(b);
  }
}

void InventaryWidget::OnItemClick(const InventoryObjectTemplate& item) {
  // The lock cover takes no raycasts, so a press on a locked item still arrives here and has to be
  // refused.
  if (!Owned(item) || !InventoryTemplates::Spawnable(item)) return;
  if (loadingLockPanel && loadingLockPanel->activeSelf()) return;
  PlayerInventaryManager* hands = PlayerInventaryManager::Ours();
  if (!hands) return;
  hands->CreateItem(item);
  SetActive(loadingLockPanel, true);
  bool pet = item.category == InventoryCategoryType::Pets;
  // A pet holds the lock for 3 seconds, other items for 0.9. The panel closes at once for a pet,
  // but the lock runs on, so one reopened after 1 second still refuses presses for 2 more.
  Invoke("Unlock", pet ? PET_LOCK_SECONDS : LOCK_SECONDS, [this] { Unlock(); });
  if (pet) CloseWidget();
}

void InventaryWidget::Unlock() { SetActive(loadingLockPanel, false); }

bool InventaryWidget::isOpen() const { return window && window->gameObject()->activeSelf(); }

void InventaryWidget::Show() {
  if (!window) return;
  bool open = !isOpen();
  window->gameObject()->SetActive(open);
  // On the desktop the mouse comes free to pick from the panel.
  if (open)
    for (DesktopControls* c : Device::Current().world().FindObjectsOfType<DesktopControls>())
      c->ReleasePointer();
  if (open)
    BuildItems(*[this] {
      // The last category is shown again, or the first one when the map does not allow it.
      for (const InventoryCategory* c : Categories())
        if (c->categoryType == shown_) return c;
      return Categories().front();
    }());
}

void InventaryWidget::CloseWidget() {
  if (window) window->gameObject()->SetActive(false);
}

void InventaryWidget::ShawAllInventoryWidgetUI(bool show) {
  // Hiding takes the panel away too; showing brings back only the button and leaves the panel
  // closed.
  if (!show) CloseWidget();
  ShawInventoryCallBtn(show);
}

void InventaryWidget::ShawInventoryCallBtn(bool show) { SetActive(mainCallBtn, show); }

InventaryWidget* InventaryWidget::Build(Transform* root, Transform* window) {
  auto* w = window->gameObject()->AddComponent<InventaryWidget>();
  Button* call = PillButton(root, "InventoryButton", menu_text::Get("panel_inventory_btn"), {0, 0.5f},
                            {110, 0}, {210, 54}, ui::style::Yellow);
  // The handlers test this reference because the call button hangs under root rather than under
  // the widget's own object, and need not disappear with it.
  Ref<InventaryWidget> self(w);
  call->onClick.Subscribe(call, [self] {
    if (self) self->Show();
  });
  w->mainCallBtn.Reset(call->gameObject());

  RectTransform* layer = Layer(window, "InventoryWindow", false, false);
  w->window.Reset(layer);
  Image* box = Box(layer->transform(), "Panel", {0.5f, 0.5f}, {0, 20}, {1000, 470});
  Transform* t = box->transform();
  Title(t, "Title", menu_text::Get("panel_inventory"), 30, {0.5f, 1}, {0, -26}, {400, 40});
  Button* close = PillButton(t, "CloseButton", "X", {1, 1}, {-34, -30}, {48, 44}, ui::style::Red);
  close->onClick.Subscribe(close, [self] {
    if (self) self->CloseWidget();
  });
  RectTransform* tabsRow = ui::CreateRect(t, "Categories");
  // Eight tabs need 8 * 112 + 7 * 6 = 938 of these 960 units.
  Place(tabsRow, {0.5f, 1}, {0, -84}, {960, TAB_SIZE.y});
  auto* tabsLayout = tabsRow->gameObject()->AddComponent<HorizontalLayoutGroup>();
  tabsLayout->spacing = 6;
  w->categoriesTabsContainer.Reset(tabsRow);
  ScrollRect* grid = ui::CreateScrollView(t, "Items", ui::ListLayout::Grid);
  Place(grid->GetComponent<RectTransform>(), {0.5f, 0}, {0, 170}, {960, 310});
  if (auto* g = grid->content->GetComponent<GridLayoutGroup>()) {
    g->cellSize = ITEM_SIZE;
    g->spacing = {8, 8};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Seven columns take 7 * 124 + 6 * 8 = 916 of the 960 units; an eighth would need 1048.
    g->constraintCount = 7;
  }
  w->itemsContainer.Reset(grid->content.get());
  Image* lock = ui::CreateImage(t, "LoadingLock", {1, 1, 1, 0.35f}, Image::Shape::Rectangle);
  lock->rectTransform()->Stretch();
  lock->gameObject()->SetActive(false);
  w->loadingLockPanel.Reset(lock->gameObject());
  return w;
}

}  // namespace bf
