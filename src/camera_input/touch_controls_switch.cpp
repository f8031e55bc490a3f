/*
 * Switches between the touch controls and the key hints by watching the newest input. Update asks
 * TouchSeen first, so a new finger wins over mouse or keys in the same frame, and ShowTouch
 * records the choice in touchShown_.
 */
#include "camera_input/touch_controls_switch.h"

#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/input_state.h"

namespace bf {

namespace {
constexpr float MOUSE_MOVE_PIXELS = 24.0f;  // a nudge of the desk is no change of mind
}  // namespace

void TouchControlsSwitch::Start() {
  lastMouse_ = Vector2(Input::mousePosition().x, Input::mousePosition().y);
  ShowTouch(!followInputKind || GameController::isMobile());
}

void TouchControlsSwitch::ShowTouch(bool touch) {
  touchShown_ = touch;
  if (GameObject* go = touchControls.get()) go->SetActive(touch);
  if (GameObject* go = keyHints.get()) go->SetActive(!touch && followInputKind);
}

bool TouchControlsSwitch::TouchSeen() const {
  // The finger that stands for the mouse is skipped, or a click would count as touch.
  for (const Touch& t : Input::touches())
    if (t.fingerId != InputState::MOUSE_FINGER && t.phase == TouchPhase::Began) return true;
  return false;
}

bool TouchControlsSwitch::DesktopInputSeen() {
  Vector2 mouse(Input::mousePosition().x, Input::mousePosition().y);
  bool moved = Vector2::Distance(mouse, lastMouse_) > MOUSE_MOVE_PIXELS;
  lastMouse_ = mouse;
  return Input::anyKeyDown() || Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || moved;
}

void TouchControlsSwitch::Update() {
  if (!followInputKind) return;
  if (TouchSeen()) {
    if (!touchShown_) ShowTouch(true);
    // Cursor movement during touch frames is absorbed here and not counted later.
    lastMouse_ = Vector2(Input::mousePosition().x, Input::mousePosition().y);
    return;
  }
  // DesktopInputSeen must run first because it also refreshes lastMouse_; behind touchShown_, slow
  // movement would add up while the hints are shown.
  if (DesktopInputSeen() && touchShown_) ShowTouch(false);
}

}  // namespace bf
