/*
 * Drives the weapon selection list and the weapon stats panel without a real screen. Each test
 * builds the widget's object tree by hand, wires its references, runs a few frames and then reads
 * the labels, icons and active flags. The selection test also needs a character, which the widget
 * finds through the view id that the fake match reports, and it follows a click through to the
 * weapon being drawn.
 */
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "weapons/base_weapon_script.h"
#include "weapons/gun_props_widget.h"
#include "weapons/weapon_selection_widget.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

// Reports which network view is ours. It starts at 0, which matches no character here, until a
// test sets it to the view id of one it has built.
class FakeMatch : public IWeaponsMatch {
 public:
  int OurPlayerViewID() const override { return ours; }
  int ours = 0;
};

class WeaponWidgetsTest : public WeaponsTest {
 protected:
  // The base constructor has already filled the other seams; its destructor clears them all, this
  // pointer included.
  WeaponWidgetsTest() { WeaponsSeams::Current().match = &match; }
  // Builds the widget with its label, icon and scroll list. The references are wired before
  // EndBuild, so the widget never runs a frame with them unset.
  WeaponSelectionWidget* Selector() {
    World& world = device_.world();
    world.BeginBuild();
    GameObject* root = GameObject::Create("WeaponSelection");
    root->AddComponent<Image>();
    auto* w = root->AddComponent<WeaponSelectionWidget>();
    w->ammoCountLabel.Reset(GameObject::Create("Ammo", root->transform())->AddComponent<Text>());
    w->weaponIcon.Reset(GameObject::Create("Icon", root->transform())->AddComponent<Image>());
    w->scroll.Reset(GameObject::Create("Scroll", root->transform()));
    w->scollContent.Reset(GameObject::Create("Content", w->scroll->transform()));
    world.EndBuild();
    return w;
  }
  FakeMatch match;
};

TEST_F(WeaponWidgetsTest, ListWaitsForOurPlayerThenOffersOnlyBoughtWeapons) {
  WeaponSelectionWidget* w = Selector();
  // Our view id is still 0, so the widget must stay empty however many frames pass.
  Frames(3);
  EXPECT_TRUE(w->btns.empty());
  PlayerWeaponManager* set = Character(7);
  // Marks the shotgun as bought and the rest as not bought, before the widget can see the
  // character and build its list.
  for (auto& g : set->AllPlayerGuns()) g->GetComponent<ShopItem>()->SetIsBought(g->gunId() == "shotgun");
  match.ours = 7;
  Frames(2);
  // Every weapon gets a button, and those not bought are merely hidden. Button k therefore belongs
  // to gun k, which is why the gun's index can be used on `btns` below.
  ASSERT_EQ(w->btns.size(), set->AllPlayerGuns().size());
  int shotgun = set->IndexOf("shotgun");
  for (size_t k = 0; k < w->btns.size(); ++k) {
    ShopItem* item = set->AllPlayerGuns()[k]->GetComponent<ShopItem>();
    EXPECT_EQ(w->btns[k]->activeSelf(), item->IsBought()) << item->id;  // free ones count as bought
  }
  EXPECT_TRUE(w->btns[shotgun]->activeSelf());
  // Opening the list hides the icon; choosing a weapon closes the list and brings the icon back.
  w->OnClickMe();
  EXPECT_TRUE(w->scroll->activeSelf());
  EXPECT_FALSE(w->weaponIcon->gameObject()->activeSelf());
  w->btns[shotgun]->GetComponent<Button>()->Click();
  EXPECT_EQ(set->CurrentWeapon->gunId(), "shotgun");
  EXPECT_FALSE(w->scroll->activeSelf());
  EXPECT_TRUE(w->weaponIcon->gameObject()->activeSelf());
  // The drawn weapon of our player reports its magazine and icon to the widget.
  EXPECT_EQ(w->ammoCountLabel->text, std::to_string(set->CurrentWeapon->ammo()));
  EXPECT_EQ(w->weaponIconName, set->CurrentWeapon->myShopItem()->icon);
  w->UpdateGunsList();
  Frames(1);
  EXPECT_EQ(w->btns.size(), set->AllPlayerGuns().size()) << "the old buttons are replaced";
}

TEST_F(WeaponWidgetsTest, StatsPanelShowsLevelOfAllLevelsAndThePreviewOfTheWeapon) {
  World& world = device_.world();
  world.BeginBuild();
  GameObject* panel = GameObject::Create("GunProps");
  auto* props = panel->AddComponent<GunPropsWidget>();
  props->currentLevel.Reset(GameObject::Create("Level", panel->transform())->AddComponent<Text>());
  props->damage.Reset(GameObject::Create("Damage", panel->transform())->AddComponent<Text>());
  props->accurancy.Reset(GameObject::Create("Accuracy", panel->transform())->AddComponent<Text>());
  props->upgButton.Reset(GameObject::Create("Upgrade", panel->transform())->AddComponent<Button>());
  GameObject* previews = GameObject::Create("Previews");
  for (const char* id : {"pistol", "revolver"}) GameObject::Create(id, previews->transform());
  props->PreviewGunsContainer.Reset(previews);
  world.EndBuild();
  Frames(1);
  // The panel hides itself until it is given a weapon, and its upgrade button starts out disabled.
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(props->upgButton->interactable);
  // This is a copy, so replacing its levels leaves the catalog untouched. Three levels make the
  // label "1/3", and the damage of 55.5 and accuracy of 88 come from the first of them.
  GunInfo gun = *catalog->GetGunConfig("revolver");
  gun.gunParams = {{25, 55.5f, 2, 88, 0}, {30, 60, 2, 90, 5}, {35, 70, 2, 92, 9}};
  props->SetGun(gun);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(props->currentLevel->text, "1/3");
  EXPECT_EQ(props->damage->text, "55.5");
  EXPECT_EQ(props->accurancy->text, "88");
  // Previews are matched by object name against the gun id, so only the child called "revolver"
  // stays on.
  EXPECT_FALSE(previews->transform()->Find("pistol")->gameObject()->activeSelf());
  EXPECT_TRUE(previews->transform()->Find("revolver")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace bf::test
