/*
 * Turns buttons, touches, mouse and keys into calls on our character's inventory manager, which
 * does the grabbing, turning and throwing. Build creates the buttons and their handlers, and Start
 * hides them and registers this object as the sandbox controls, through which the Show methods can
 * be called. The turn and distance buttons only set state, fingerID and distanceSign, which Update
 * applies frame by frame. Update works in a fixed order: keys first, then the finger's new
 * position, then the turn made from the difference.
 */
#include "ui/inventory_input_controller.h"

#include "camera_input/long_tap_button.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_factory.h"
#include "sandbox/inventory_object.h"
#include "sandbox/player_inventary_manager.h"
#include "ui/game_window.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace panel_kit;

void SetActive(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.get()) g->SetActive(active);
}

// The controls stand in a row under the top bar, clear of the stick and the fire buttons.
Button* ControlButton(Transform* root, const std::string& name, const std::string& label, float x,
                      Color color, float width = 150) {
  return PillButton(root, name, label, {0.5f, 1}, {x, -112}, {width, 48}, color);
}

}  // namespace

// The lookup is repeated as long as the reference is empty, so controls built before the character
// exists pick it up later.
PlayerInventaryManager* InventoryInputController::Hands() {
  if (!inventoryManager) inventoryManager.Reset(PlayerInventaryManager::Ours());
  return inventoryManager.get();
}

bool InventoryInputController::holding() {
  PlayerInventaryManager* hands = Hands();
  return hands && hands->currentItemObject;
}

void InventoryInputController::Start() {
  SandboxSeams::Current().controls = this;
  if (LongTapButton* t = throwBtn.get()) {
    // An early release passes on its own strength; a completed press throws with the full 1.
    t->OnLongTapUpIncomplete.Subscribe(this, [this](float k) { OnThrowBtn(k); });
    t->OnLongTapComplete.Subscribe(this, [this] { OnThrowBtn(1.0f); });
  }
  ShowDeselectBtn(false);
  ShowRemoveItemButton(false);
  ShowRotationPanel(false);
  ShowSelectBtn(false);  // until our character exists
}

void InventoryInputController::OnDestroy() {
  if (SandboxSeams::Current().controls == this) SandboxSeams::Current().controls = nullptr;
}

void InventoryInputController::Update() {
  PlayerInventaryManager* hands = Hands();
  if (!hands) return;
  // Start hid the grab button; it appears here on the first frame with a manager, when nothing is
  // held and neither of the two buttons is up.
  if (selectItemBtn && !holding() && !selectItemBtn->activeSelf() && !deselectItemBtn->activeSelf())
    ShowSelectBtn(true);
  DesktopKeys(*hands);
  TrackTurn();
  Vector3 delta = fingerID == -1 ? Vector3{} : curTouchPos - prevTouchPos;
  rotationMouseDelta = {delta.x, delta.y};
  if (delta.x != 0.0f) hands->SetRotationDelta(delta.x, delta.y);
  // A held button moves the item once per frame, until its release sets the sign to 0.
  if (distanceSign != 0) hands->UpdateDistance(distanceSign);
}

void InventoryInputController::DesktopKeys(PlayerInventaryManager& hands) {
  if (Input::GetKeyDown(KeyCode::F)) holding() ? DeselectBtnClick() : SelectBtnClick();
  // Asked again because F may have dropped the item a line earlier; the keys below need one in
  // hand.
  if (!holding()) return;
  if (Input::GetKeyDown(KeyCode::X) || Input::GetKeyDown(KeyCode::Delete)) RemoveSelectedItemBtnClick();
  if (LongTapButton* t = throwBtn.get()) {
    // T drives the on-screen button itself, so a key throw goes through the same long-tap events
    // subscribed in Start.
    if (Input::GetKeyDown(KeyCode::T)) t->OnTouchDown();
    if (Input::GetKeyUp(KeyCode::T)) t->OnTouchUp();
  }
  if (Input::GetKey(KeyCode::Q)) hands.SetRotationDelta(-KEY_TURN_PIXELS, 0);
  if (Input::GetKey(KeyCode::Z)) hands.SetRotationDelta(KEY_TURN_PIXELS, 0);
  if (Input::GetMouseButtonDown(1)) RotationAreaDown();
  if (Input::GetMouseButtonUp(1)) RotationAreaUp();
  float wheel = Input::mouseScrollDelta().y;
  if (wheel != 0.0f) {
    // One notch moves the carry distance by about half a metre.
    int sign = wheel > 0 ? 1 : -1;
    // Counts the 60-per-second frames that make up half a metre: at a DISTANCE_SPEED of 4 it is
    // 0.5 / (4 / 60) = 7.5, cut to 7 calls.
    float frames = WHEEL_STEP / (PlayerInventaryManager::DISTANCE_SPEED * (1.0f / 60.0f));
    for (int i = 0; i < static_cast<int>(frames); ++i) hands.UpdateDistance(sign);
  }
}

void InventoryInputController::TrackTurn() {
  if (fingerID == -1) return;
  // The old position is moved up every frame, so a finger going from 100 to 112 turns by 12 once,
  // and by 0 if it then rests or is gone from the touch list.
  prevTouchPos = curTouchPos;
  // Id 1 also stands for the mouse, but only while no touch is down; otherwise it is looked up
  // like a finger.
  if (fingerID == 1 && Input::touchCount() == 0) {
    curTouchPos = Input::mousePosition();
    return;
  }
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerID) curTouchPos = {t.position.x, t.position.y, 0};
}

void InventoryInputController::RotationAreaDown() {
  // The press that called this is taken to be the first touch that began in this frame; with none,
  // the mouse drags under id 1.
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) {
      fingerID = t.fingerId;
      curTouchPos = prevTouchPos = {t.position.x, t.position.y, 0};
      return;
    }
  fingerID = 1;
  curTouchPos = prevTouchPos = Input::mousePosition();
}

void InventoryInputController::RotationAreaUp() {
  fingerID = -1;
  prevTouchPos = curTouchPos;
}

void InventoryInputController::SelectBtnClick() {
  PlayerInventaryManager* hands = Hands();
  Camera* cam = Camera::main();
  if (!hands || !cam) return;
  Vector2 aim = GameWindow::instance() ? GameWindow::instance()->AimScreenPosition()
                                       : Vector2{Screen::width() * 0.5f, Screen::height() * 0.5f};
  Ray ray = cam->ScreenPointToRay({aim.x, aim.y, 0});
  hands->SelectItemInFront(ray.origin, ray.direction);
}

void InventoryInputController::DeselectBtnClick() {
  if (PlayerInventaryManager* hands = Hands()) hands->DeselectCurrentItem();
}

void InventoryInputController::RemoveSelectedItemBtnClick() {
  if (PlayerInventaryManager* hands = Hands()) hands->RemoveSelectedItem();
}

void InventoryInputController::OnThrowBtn(float strengthK) {
  if (PlayerInventaryManager* hands = Hands()) hands->ThrowItem(strengthK);
}

void InventoryInputController::ShowSelectBtn(bool show) { SetActive(selectItemBtn, show); }
void InventoryInputController::ShowDeselectBtn(bool show) { SetActive(deselectItemBtn, show); }

void InventoryInputController::ShowRemoveItemButton(bool show) {
  SetActive(removeItemBtn, show);
  if (LongTapButton* t = throwBtn.get()) t->gameObject()->SetActive(show);
  if (RectTransform* p = plusMinusButtonsPanel.get()) p->gameObject()->SetActive(show);
}

void InventoryInputController::ShowRotationPanel(bool show) {
  SetActive(rotationPanel, show);
  // A button hidden under the finger may not send its release, so the drag is ended here;
  // otherwise it would go on turning the item.
  if (!show) RotationAreaUp();
}

void InventoryInputController::ShowGetInCarBtn(bool show) {
  if (GameWindow* w = GameWindow::instance()) w->ShowGetInCarBtn(show);
}

InventoryInputController* InventoryInputController::Build(Transform* root) {
  RectTransform* layer = ui::CreateRect(root, "InventoryControls");
  layer->Stretch();
  auto* c = layer->gameObject()->AddComponent<InventoryInputController>();
  Ref<InventoryInputController> self(c);
  auto click = [self](void (InventoryInputController::*fn)()) {
    return [self, fn] {
      if (self) (self.get()->*fn)();
    };
  };
  Transform* t = layer->transform();
  Button* grab = ControlButton(t, "GrabButton", menu_text::Get("ctl_grab"), -170, ui::style::Blue);
  grab->onClick.Subscribe(grab, click(&InventoryInputController::SelectBtnClick));
  c->selectItemBtn.Reset(grab->gameObject());
  Button* drop = ControlButton(t, "DropButton", menu_text::Get("ctl_drop"), -170, ui::style::Green);
  drop->onClick.Subscribe(drop, click(&InventoryInputController::DeselectBtnClick));
  c->deselectItemBtn.Reset(drop->gameObject());
  Button* remove = ControlButton(t, "DeleteButton", menu_text::Get("ctl_delete"), 146, ui::style::Red);
  remove->onClick.Subscribe(remove, click(&InventoryInputController::RemoveSelectedItemBtnClick));
  c->removeItemBtn.Reset(remove->gameObject());
  Button* throwButton = ControlButton(t, "ThrowButton", menu_text::Get("ctl_throw"), -12, ui::style::Yellow);
  auto* longTap = throwButton->gameObject()->AddComponent<LongTapButton>();
  // The plain pointer is enough here, because the long-tap component sits on the same object as
  // the button that calls it.
  throwButton->onPress.Subscribe(throwButton, [longTap] { longTap->OnTouchDown(); });
  throwButton->onRelease.Subscribe(throwButton, [longTap] { longTap->OnTouchUp(); });
  c->throwBtn.Reset(longTap);
  // The row is spaced by hand: centred at 314 and 170 wide, this spans 229 to 399, between the
  // delete button ending at 221 and the distance panel starting at 410.
  Button* turn = ControlButton(t, "TurnArea", menu_text::Get("ctl_turn"), 314, Color::FromRGB(0x5B6B8C), 170);
  turn->onPress.Subscribe(turn, click(&InventoryInputController::RotationAreaDown));
  turn->onRelease.Subscribe(turn, click(&InventoryInputController::RotationAreaUp));
  c->rotationPanel.Reset(turn->gameObject());
  RectTransform* distance = ui::CreateRect(t, "DistanceButtons");
  Place(distance, {0.5f, 1}, {472, -112}, {124, 48});
  Button* plus =
      PillButton(distance->transform(), "PlusButton", "+", {0, 0.5f}, {28, 0}, {56, 48}, ui::style::Blue);
  plus->onPress.Subscribe(plus, click(&InventoryInputController::PlusBtnDown));
  plus->onRelease.Subscribe(plus, click(&InventoryInputController::PlusBtnUp));
  Button* minus =
      PillButton(distance->transform(), "MinusButton", "-", {1, 0.5f}, {-28, 0}, {56, 48}, ui::style::Blue);
  minus->onPress.Subscribe(minus, click(&InventoryInputController::MinusBtnDown));
  minus->onRelease.Subscribe(minus, click(&InventoryInputController::MinusBtnUp));
  c->plusMinusButtonsPanel.Reset(distance);
  return c;
}

}  // namespace bf
