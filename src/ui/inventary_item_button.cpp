/*
 * Wraps an ordinary button with a coloured tile, an optional picture, a title line and a lock
 * cover. Create builds all the children once and stores them in the component's references; the
 * setters then only change those children, each testing its reference first. Whether the button is
 * locked is kept nowhere but in the active flag of the lock object.
 */
#include "ui/inventary_item_button.h"

#include "content/item_icons.h"
#include "platform/core/game_object.h"
#include "platform/ui/texture_image.h"
#include "platform/ui/ui_factory.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"

namespace bf {

void InventaryItemButton::SetIcon(Color tile, const std::string& templateName) {
  TextureId texture = templateName.empty() ? 0 : content::ItemIcons::Get(templateName);
  // A drawn picture gets a paler tile: seven tenths of the way to white, so a channel of 0.2
  // becomes 0.2 + 0.7 * 0.8 = 0.76.
  if (Image* i = icon.get()) i->color = texture ? Color::Lerp(tile, Color::white(), 0.7f) : tile;
  if (TextureImage* p = picture.get()) {
    p->texture = texture;
    p->gameObject()->SetActive(texture != 0);
  }
}

void InventaryItemButton::SetTitle(const std::string& text) {
  if (Text* t = title.get()) t->text = text;
}

void InventaryItemButton::SetLocked() {
  if (Image* l = lockImg.get()) l->gameObject()->SetActive(true);
}

// Reads the lock's own flag, so the answer stays right while a parent panel is hidden.
bool InventaryItemButton::locked() const { return lockImg && lockImg->gameObject()->activeSelf(); }

InventaryItemButton* InventaryItemButton::Create(Transform* parent, const std::string& name, Vector2 size) {
  Button* b = ui::CreateButton(parent, name, "", panel_kit::BOX);
  auto* rt = b->GetComponent<RectTransform>();
  rt->sizeDelta = size;
  if (Transform* label = b->transform()->Find("Text")) label->gameObject()->SetActive(false);
  auto* self = b->gameObject()->AddComponent<InventaryItemButton>();
  self->button.Reset(b);
  Image* tile = ui::CreateImage(b->transform(), "Icon", Color::white());
  tile->raycastTarget = false;
  tile->cornerRadius = 10;
  tile->outlineColor = panel_kit::BOX_EDGE;
  tile->outlineWidth = 2;
  // A 124 by 118 button gets a 106 by 66 tile, its position about 42 below the top edge.
  panel_kit::Place(tile->rectTransform(), {0.5f, 1.0f}, {0, -size.y * 0.36f}, {size.x - 18, size.y * 0.56f});
  self->icon.Reset(tile);
  RectTransform* pictureRect = ui::CreateRect(tile->transform(), "Picture");
  pictureRect->Stretch();
  auto* picture = pictureRect->gameObject()->AddComponent<TextureImage>();
  pictureRect->gameObject()->SetActive(false);
  self->picture.Reset(picture);
  Text* t = panel_kit::Label(b->transform(), "Title", "", 15, {0.5f, 0.0f}, {0, 17}, {size.x - 6, 26}, true);
  t->raycastTarget = false;
  self->title.Reset(t);
  Image* lock = ui::CreateImage(b->transform(), "Lock", {0.1f, 0.12f, 0.2f, 0.72f});
  lock->raycastTarget = false;
  lock->rectTransform()->Stretch();
  panel_kit::Title(lock->transform(), "LockText", menu_text::Get("panel_locked"), 18, {0.5f, 0.5f}, {0, 0},
                   {size.x, 30});
  lock->gameObject()->SetActive(false);
  self->lockImg.Reset(lock);
  return self;
}

}  // namespace bf
