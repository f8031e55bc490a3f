// The HUD's weapon control: the drawn weapon's icon and ammunition, and a scrolling list of
// the weapons the player may draw (bought ones, or in battle royale the ones picked up).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "weapons/weapons_seams.h"

namespace bf {

class Image;
class PlayerWeaponManager;
class Text;
class WeaponSelectionWidget;

struct WeaponSelectionWidgetStatics {
  WeaponSelectionWidget* instance = nullptr;
};

class WeaponSelectionWidget : public Component, public IWeaponSelector {
 public:
  static constexpr const char* BUTTON_TEMPLATE = "WeaponSelectionButton";

  static WeaponSelectionWidget* instance();

  Ref<Text> ammoCountLabel;
  Ref<Image> weaponIcon;
  std::string weaponIconName;  // the shop icon the weapon image shows
  Ref<GameObject> scroll;
  Ref<GameObject> scollContent;
  std::string weaponSelectionButtonTemplate = BUTTON_TEMPLATE;
  SequenceHandle crt;
  std::vector<Ref<GameObject>> btns;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void SetAmmoCount(int count) override;
  void SetWeaponIcon(const std::string& icon) override;
  void UpdateGunsList() override;
  void OnClickMe();
  void CloseWidget();
  void ShowMyBtn(bool show);
  void Delete();

  // Registers the default list button template (an icon on a round button).
  static void RegisterButtonTemplate();

 private:
  Sequence ShowBoughtGunsList();
  PlayerWeaponManager* OurPlayerWeapons() const;
  void AddButton(PlayerWeaponManager& set, int index, bool allowed);
};

}  // namespace bf
