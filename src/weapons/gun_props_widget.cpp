/*
 * Shows one weapon's figures and its model in the shop. Awake gathers the preview objects, Start
 * hides the panel, and SetGun shows it again and fills it.
 */
#include "weapons/gun_props_widget.h"

#include <charconv>

#include "data/shop_item.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace bf {

std::string GunPropsWidget::FloatText(float v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

void GunPropsWidget::Awake() {
  previewGuns.clear();
  if (GameObject* c = PreviewGunsContainer.get())
    for (Transform* child : c->transform()->children()) previewGuns.emplace_back(child->gameObject());
}

void GunPropsWidget::Start() {
  if (Button* b = upgButton.get()) b->interactable = false;
  Show(false);
}

void GunPropsWidget::SetGun(const GunInfo& gun) {
  // Only the address is kept, so the GunInfo must outlive its use here.
  currentGun = &gun;
  Show(true);
  // The level is shown one higher than stored: 0 with a maximum of 5 reads "1/5".
  if (Text* t = currentLevel.get())
    t->text = std::to_string(gun.currentLevel() + 1) + "/" + std::to_string(gun.maxUpgradeLevel());
  if (Text* t = damage.get()) t->text = FloatText(gun.damagePerSec());
  if (Text* t = accurancy.get()) t->text = FloatText(gun.accurancy());
  ShopItem* item = gun.myShopItem.get();
  // Previews are matched by object name, using the shop item's id before the gun id.
  const std::string& id = item ? item->id : gun.gunId;
  for (auto& p : previewGuns)
    if (GameObject* go = p.get()) go->SetActive(go->name() == id);
}

void GunPropsWidget::Show(bool show) {
  gameObject()->SetActive(show);
  if (GameObject* c = PreviewGunsContainer.get()) c->SetActive(show);
}

}  // namespace bf
