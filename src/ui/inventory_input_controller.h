// The sandbox placement controls of the in-match window: grab what the aim marker points at,
// drop it, throw it (a long press: the longer, the harder), delete it, turn it on the turn area
// and push it nearer or farther with the plus and minus buttons. On the desktop: F grabs and
// drops, T (held) throws, X or Delete deletes, Q and Z or a right-button drag turn, the mouse
// wheel sets the distance.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "sandbox/sandbox_seams.h"

namespace bf {

class GameObject;
class LongTapButton;
class PlayerInventaryManager;
class RectTransform;
class Transform;

class InventoryInputController : public Component, public ISandboxControls {
 public:
  static constexpr float KEY_TURN_PIXELS = 6.0f;  // per frame while Q or Z is held
  static constexpr float WHEEL_STEP = 0.5f;       // metres per wheel notch

  Ref<GameObject> selectItemBtn, deselectItemBtn, removeItemBtn;
  Ref<LongTapButton> throwBtn;
  Ref<GameObject> rotationPanel;
  Ref<RectTransform> plusMinusButtonsPanel;
  Ref<PlayerInventaryManager> inventoryManager;
  Vector2 rotationMouseDelta;
  int fingerID = -1;
  Vector3 prevTouchPos, curTouchPos;
  int distanceSign = 0;  // the plus (+1) or minus (-1) button held

  void SelectBtnClick();
  void DeselectBtnClick();
  void RemoveSelectedItemBtnClick();
  void PlusBtnDown() { distanceSign = 1; }
  void PlusBtnUp() { distanceSign = 0; }
  void MinusBtnDown() { distanceSign = -1; }
  void MinusBtnUp() { distanceSign = 0; }
  void RotationAreaDown();
  void RotationAreaUp();
  void OnThrowBtn(float strengthK);

  void ShowSelectBtn(bool show) override;
  void ShowDeselectBtn(bool show) override;
  void ShowRemoveItemButton(bool show) override;
  void ShowRotationPanel(bool show) override;
  void ShowDistanceButtons(bool /*show*/) {}
  void ShowGetInCarBtn(bool show) override;

  // The controls under the window's `root` (hidden until our character exists).
  static InventoryInputController* Build(Transform* root);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  PlayerInventaryManager* Hands();
  bool holding();
  void TrackTurn();
  void DesktopKeys(PlayerInventaryManager& hands);
};

}  // namespace bf
