// The shop's weapon stats panel: title, level, damage per second and accuracy of the selected
// weapon, with a 3D preview of it.
#pragma once

#include <vector>

#include "data/gun_info.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class Text;

class GunPropsWidget : public Component {
 public:
  Ref<Text> gunTitle, currentLevel, damage, firerate, accurancy, upgPrice, buttonText;
  Ref<Button> upgButton;
  Ref<GameObject> PreviewGunsContainer;
  std::vector<Ref<GameObject>> previewGuns;
  const GunInfo* currentGun = nullptr;

  void Awake() override;
  void Start() override;

  void SetGun(const GunInfo& gun);
  void Show(bool show);
  void OnUpgradeBtnClick() {}

  // A float as the shop prints it: shortest form, no trailing zeros ("48", "55.5").
  static std::string FloatText(float v);
};

}  // namespace bf
