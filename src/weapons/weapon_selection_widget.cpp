/*
 * Fills and drives the on-screen weapon list. A refresh starts a sequence that clears the old
 * buttons, waits for the local player's weapon set and then makes one button per gun; a click
 * selects the gun by its index and folds the list away. The widget registers itself per device,
 * both as the instance and as the weapon selector through which other code reaches it.
 */
#include "weapons/weapon_selection_widget.h"

#include "data/match_state.h"
#include "data/shop_item.h"
#include "platform/core/device.h"
#include "platform/core/templates.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

WeaponSelectionWidget* WeaponSelectionWidget::instance() {
  return Device::Current().Get<WeaponSelectionWidgetStatics>().instance;
}

void WeaponSelectionWidget::Awake() {
  Device::Current().Get<WeaponSelectionWidgetStatics>().instance = this;
  WeaponsSeams::Current().weaponSelector = this;
}

void WeaponSelectionWidget::OnDestroy() {
  auto& s = Device::Current().Get<WeaponSelectionWidgetStatics>();
  // Clears each link only if it still points here, so a widget that has since taken over stays
  // registered.
  if (s.instance == this) s.instance = nullptr;
  if (WeaponsSeams::Current().weaponSelector == this) WeaponsSeams::Current().weaponSelector = nullptr;
}

void WeaponSelectionWidget::OnEnable() { UpdateGunsList(); }

void WeaponSelectionWidget::SetAmmoCount(int count) {
  if (Text* t = ammoCountLabel.get()) t->text = std::to_string(count);
}

void WeaponSelectionWidget::SetWeaponIcon(const std::string& icon) { weaponIconName = icon; }

void WeaponSelectionWidget::UpdateGunsList() {
  // Ends a refresh that may still be waiting; otherwise two runs could each add a full set of
  // buttons. An inactive widget starts none, as OnEnable refreshes it later.
  StopSequence(crt);
  if (isActiveAndEnabled()) crt = StartSequence(ShowBoughtGunsList());
}

// An id of 0 counts as no player. Null comes back until the match, the view and its weapon manager
// all exist, which is what the list waits for.
PlayerWeaponManager* WeaponSelectionWidget::OurPlayerWeapons() const {
  IWeaponsMatch* match = WeaponsSeams::Current().match;
  int id = match ? match->OurPlayerViewID() : 0;
  NetworkView* view = id ? Network::GetView(id) : nullptr;
  return view ? view->GetComponent<PlayerWeaponManager>() : nullptr;
}

Sequence WeaponSelectionWidget::ShowBoughtGunsList() {
  for (auto& b : btns)
    if (GameObject* go = b.get()) go->world()->Destroy(go);
  btns.clear();
  co_await WaitUntil{[this] { return OurPlayerWeapons() != nullptr; }};
  // Fetched again after the wait, since the condition only reported that a set exists.
  PlayerWeaponManager* set = OurPlayerWeapons();
  GameMode mode = MatchState::Current().gameType;
  bool royale = mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams;
  const auto& guns = set->AllPlayerGuns();
  for (size_t k = 0; k < guns.size(); ++k) {
    BaseWeaponScript* w = guns[k].get();
    if (!w) continue;
    ShopItem* item = w->GetComponent<ShopItem>();
    // Battle royale goes by the gun's own flag and ignores purchases. In other modes a gun without
    // a ShopItem is not allowed.
    bool allowed = royale ? w->isActiveBattleRoyale : (item && item->IsBought());
    // Passes the position in the full list, not a count of buttons, because empty slots are
    // skipped and SelectWeaponById needs the real index.
    AddButton(*set, static_cast<int>(k), allowed);
  }
}

void WeaponSelectionWidget::AddButton(PlayerWeaponManager& set, int index, bool allowed) {
  Transform* parent = scollContent ? scollContent->transform() : transform();
  GameObject* go = ObjectTemplates::Instantiate(weaponSelectionButtonTemplate, Vector3::zero(),
                                                Quaternion::identity(), [parent](GameObject& g) {
                                                  g.transform()->SetParent(parent, false);
                                                  g.transform()->SetLocalScale(Vector3::one());
                                                });
  if (!go) return;
  BaseWeaponScript* w = set.AllPlayerGuns()[index].get();
  // The `true` widens the search to inactive children. The label shows the shop icon's name, or
  // the gun's id when it has no shop item.
  if (Text* label = go->GetComponentInChildren<Text>(true)) {
    ShopItem* item = w->myShopItem();
    label->text = item ? item->icon : w->gunId();
  }
  Button* button = go->GetComponent<Button>();
  if (button && allowed) {
    // The handler looks the set up through a Ref at click time, because the player's object may be
    // gone by then.
    Ref<PlayerWeaponManager> target(&set);
    button->onClick.Subscribe(this, [this, target, index] {
      if (PlayerWeaponManager* s = target.get()) s->SelectWeaponById(index);
      if (GameObject* sc = scroll.get()) sc->SetActive(false);
      ShowMyBtn(true);
    });
  } else {
    if (button) button->interactable = false;
    // A gun that is not allowed still gets its button, hidden and disabled; it is kept in btns
    // like the others so that the next refresh destroys it.
    go->SetActive(false);
  }
  btns.emplace_back(go);
}

void WeaponSelectionWidget::OnClickMe() {
  if (GameObject* sc = scroll.get()) sc->SetActive(true);
  ShowMyBtn(false);
}

void WeaponSelectionWidget::CloseWidget() {
  if (Text* t = ammoCountLabel.get()) t->gameObject()->SetActive(true);
  if (GameObject* sc = scroll.get()) sc->SetActive(false);
  ShowMyBtn(true);
}

// Hides the image component rather than the widget's object, which stays active so the list and
// its sequence carry on.
void WeaponSelectionWidget::ShowMyBtn(bool show) {
  if (Image* own = GetComponent<Image>()) own->SetEnabled(show);
  if (Image* icon = weaponIcon.get()) icon->gameObject()->SetActive(show);
}

void WeaponSelectionWidget::Delete() { gameObject()->SetActive(false); }

// Has to run before the list is filled, since AddButton creates its buttons from this template.
// The label starts empty and gets its text there.
void WeaponSelectionWidget::RegisterButtonTemplate() {
  ObjectTemplates::Register(BUTTON_TEMPLATE, [](GameObject& root) {
    root.AddComponent<RectTransform>()->sizeDelta = {120, 120};
    root.AddComponent<Image>()->shape = Image::Shape::Ellipse;
    root.AddComponent<Button>();
    GameObject* label = GameObject::Create("Icon", root.transform());
    label->AddComponent<RectTransform>()->Stretch();
    label->AddComponent<Text>("", 20.0f);
  });
}

}  // namespace bf
