/*
 * Builds the tiles of the shop's list and paints them from an item. Create makes the whole widget
 * tree once and keeps its parts in Refs; SetData then binds an item and fills in picture, price,
 * badge and ownership, while SetState and SetSelected repaint single aspects later. SetData ends
 * by choosing Owned or ForSale itself, so a caller that wants Applied has to call SetState after
 * it. The setters check each Ref before use, so a part that is gone is passed over.
 */
#include "economy/shop_item_button.h"

#include "content/item_icons.h"
#include "data/data_model.h"
#include "data/shop_item.h"
#include "platform/ui/texture_image.h"
#include "platform/ui/ui_factory.h"
#include "services/localization_manager.h"

namespace bf {

namespace {

constexpr Vector2 SIZE{150, 176};
constexpr Color FACE = Color::FromRGB(0xFFF6E0);
constexpr Color FACE_NO_ICON = Color::FromRGB(0xBFD7FF);
constexpr Color CHOSEN_EDGE = Color::FromRGB(0xFFB000);
constexpr Color OWNED = Color::FromRGB(0x2E7D32);
constexpr Color APPLIED = Color::FromRGB(0x1565C0);

// Labels stay out of raycasts so that a press on the text reaches the button under it.
Text* Line(Transform* parent, const std::string& name, float size, Vector2 anchor, Vector2 at, Vector2 box) {
  Text* t = ui::CreateText(parent, name, "", size);
  t->bold = true;
  t->raycastTarget = false;
  t->GetComponent<RectTransform>()->Place(anchor, at, box);
  return t;
}

// Returns the badge object, which SetData switches on and off as a whole, and hands the level
// label out through `level` because its text is set separately.
GameObject* LockBadge(Transform* parent, Text*& level) {
  Image* badge = ui::CreateImage(parent, "Lock", Color::FromRGB(0x37474F));
  badge->cornerRadius = 16;
  badge->outlineColor = Color::white();
  badge->outlineWidth = 2;
  badge->raycastTarget = false;
  badge->rectTransform()->Place({1, 1}, {-8, -8}, {54, 40});
  Image* shackle = ui::CreateImage(badge->transform(), "Shackle", Color::clear(), Image::Shape::Ellipse);
  shackle->outlineColor = Color::white();
  shackle->outlineWidth = 3;
  shackle->raycastTarget = false;
  shackle->rectTransform()->Place({0.5f, 1}, {0, 10}, {22, 22});
  level = Line(badge->transform(), "Level", 20, {0.5f, 0.5f}, {0, -2}, {50, 30});
  level->color = Color::white();
  return badge->gameObject();
}

}  // namespace

ShopItemButton* ShopItemButton::Create(Transform* parent) {
  Button* b = ui::CreateButton(parent, "ShopItemButton", "", FACE);
  auto* face = b->GetComponent<Image>();
  face->cornerRadius = 18;
  face->rectTransform()->sizeDelta = SIZE;
  auto* s = b->gameObject()->AddComponent<ShopItemButton>();
  s->button.Reset(b);
  s->tile.Reset(face);
  auto* picture = ui::CreateRect(b->transform(), "Icon")->gameObject()->AddComponent<TextureImage>();
  picture->rectTransform()->Place({0.5f, 1}, {0, -10}, {128, 112});
  s->icon.Reset(picture);
  s->titleText.Reset(Line(b->transform(), "Title", 16, {0.5f, 1}, {0, -62}, {140, 24}));
  s->titleText->color = Color::FromRGB(0x5B6B8C);
  s->priceText.Reset(Line(b->transform(), "Price", 24, {0.5f, 0}, {0, 34}, {140, 30}));
  s->stateText.Reset(Line(b->transform(), "State", 18, {0.5f, 0}, {0, 10}, {140, 24}));
  Text* level = nullptr;
  s->lockImg.Reset(LockBadge(b->transform(), level));
  s->openeingLevelText.Reset(level);
  return s;
}

void ShopItemButton::SetData(ShopItem& shopItem) {
  item.Reset(&shopItem);
  TextureId picture = content::ItemIcons::Get(shopItem.id);
  if (TextureImage* i = icon.get()) i->texture = picture;
  // Without a picture (headless, or an item with no model) the tile says which item it is.
  if (Text* t = titleText.get()) t->text = picture ? "" : shopItem.id;
  if (Image* f = tile.get()) f->color = picture ? FACE : FACE_NO_ICON;
  if (Text* p = priceText.get()) p->text = shopItem.isFreeGood ? "" : std::to_string(shopItem.price);
  // An item with opening level 5 shows the badge at player level 5 and loses it at level 6.
  bool badge = shopItem.openingLevel >= DataModel::CurrentPlayerLevel();
  if (GameObject* lock = lockImg.get()) lock->SetActive(badge);
  if (Text* l = openeingLevelText.get()) l->text = std::to_string(shopItem.openingLevel);
  SetState(shopItem.IsBought() ? State::Owned : State::ForSale);
}

// The state is stored before the label is looked up, so state() stays right even when the label is
// gone.
void ShopItemButton::SetState(State state) {
  state_ = state;
  Text* t = stateText.get();
  if (!t) return;
  switch (state) {
    case State::ForSale:
      t->text = "";
      break;
    case State::Owned:
      t->text = LocalizatioManager::GetStringByKey("owned");
      t->color = OWNED;
      break;
    case State::Applied:
      t->text = LocalizatioManager::GetStringByKey("in_use");
      t->color = APPLIED;
      break;
  }
  // The price is written only by SetData, so a tile going back to ForSale needs SetData again to
  // show its number.
  if (Text* p = priceText.get(); p && item && state != State::ForSale) p->text = "";
}

// Touches the outline alone; state_ and the face colour chosen by SetData stay as they are.
void ShopItemButton::SetSelected(bool selected) {
  if (Image* f = tile.get()) {
    f->outlineColor = selected ? CHOSEN_EDGE : ui::style::Outline;
    f->outlineWidth = selected ? 6.0f : 3.0f;
  }
}

}  // namespace bf
