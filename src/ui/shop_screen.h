// The shop page of the menu: the product tabs, the list of the tab's items, the price, buy and
// apply buttons, the balance and a way to free coins, over the menu stage where the chosen item
// is shown. Showing the page moves the menu camera to the shop's stand; leaving it puts the
// camera back and clears the stands.
#pragma once

#include <vector>

#include "data/game_types.h"
#include "platform/core/object.h"
#include "ui/base_screen.h"

namespace bf {

class Button;
class GameObject;
class ShopController;
class Transform;

class ShopScreen : public BaseScreen {
 public:
  Ref<GameObject> CameraPosForThisScreen, playerPosForThisScreen;
  Ref<GameObject> menuCameraPoint;  // where the camera goes back to
  Ref<ShopController> controller;
  std::vector<std::pair<ProductMode, Ref<Button>>> tabButtons;

  void OnFreeCoinsBtn();
  void OnTab(ProductMode mode);
  void Start() override;
  void OnShow() override;
  void OnHide() override;

  // Builds the page (inactive) under `canvas`, the shop's stands on the menu stage and the
  // shop controller on the page; the preview character is made on the stage at once.
  static ShopScreen* Build(Transform* canvas);

 private:
  void PlaceCamera(GameObject* stand);
  void MarkTab();
};

}  // namespace bf
