/*
 * Turns a drag, a game controller's stick or the keyboard axes into one movement vector and passes
 * it to the listener on each update. A press records the finger and its start point and shows the
 * ring; Update then measures the drag from that start point, so the ring stays put while the knob
 * goes with the finger. A release clears the finger, sends zero at once and hides ring and knob.
 */
#include "camera_input/joystick_controller.h"

#include "camera_input/gamepad_controls.h"

#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"

namespace bf {

void JoystickController::Awake() {
  k0 = 1.0f;
  ShowRing(false, {});
}

// The factor grows with the square of the length and is clamped to 1: with k0 = 1 a drag of (3, 4)
// has length 5, so 25 becomes 1 and the result is (0.6, 0.8), while half a pixel gives 0.25. The
// length test comes before the division, so no drag yields zero.
Vector2 JoystickController::OutputFor(Vector2 d, float k0, float* kOut) {
  float length = d.magnitude();
  float kk = Mathf::Clamp(k0 * length * length, 0.0f, 1.0f);
  if (kOut) *kOut = kk;
  if (length <= ZERO_LENGTH) return {};
  return d / length * kk;
}

void JoystickController::OnTouchDown() {
  if (!GameController::isMobile()) {
    Vector3 mouse = Input::mousePosition();
    Activate(InputState::MOUSE_FINGER, {mouse.x, mouse.y});
    return;
  }
  if (fingerId != NO_FINGER) return;
  RectTransform* area = joystickSensestiveArea.get();
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began && (!area || area->ContainsScreenPoint(t.position))) {
      Activate(t.fingerId, t.position);
      return;
    }
}

void JoystickController::OnTouchDown(int finger, Vector2 position) {
  if (fingerId != NO_FINGER && fingerId != finger) return;
  Activate(finger, position);
}

void JoystickController::Activate(int finger, Vector2 position) {
  fingerId = finger;
  touchStartPos = touchCurrentPos = position;
  isActive = true;
  ShowRing(true, position);
  PlaceKnob(position);
}

void JoystickController::OnTouchUp() {
  isActive = false;
  fingerId = NO_FINGER;
  delta = {};
  if (myInputListener) myInputListener->SetDelta({});
  ShowRing(false, touchStartPos);
}

void JoystickController::OnTouchUp(int finger) {
  if (finger == fingerId) OnTouchUp();
}

void JoystickController::ShowJoystickPanel(bool show) {
  // A held stick is released before its area goes, or the drag could stay active with no release
  // to end it.
  if (!show && isActive) OnTouchUp();
  if (RectTransform* area = joystickSensestiveArea.get()) area->gameObject()->SetActive(show);
}

bool JoystickController::FingerPosition(Vector2& out) const {
  for (const Touch& t : Input::touches())
    if (t.fingerId == fingerId) {
      out = t.position;
      return true;
    }
  return false;
}

void JoystickController::Update() {
  if (isActive) {
    Vector2 now;
    // If the finger is missing from the touches, the last known position stands and the drag goes
    // on.
    if (FingerPosition(now)) touchCurrentPos = now;
    PlaceKnob(touchCurrentPos);
    delta = OutputFor(touchCurrentPos - touchStartPos, k0, &k);
  } else if (Vector2 pad = GamepadControls::Stick(PadAxis::LeftX, PadAxis::LeftY); pad != Vector2::zero()) {
    delta = pad;  // a game controller's left stick
  } else if (GameController::isMobile()) {
    delta = {};
  } else {
    delta = {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
  }
  if (myInputListener) myInputListener->SetDelta(delta);
}

// --- the ring and the knob -----------------------------------------------------------------

void JoystickController::PlaceKnob(Vector2 screen) {
  RectTransform* knob = joystickPoint.get();
  RectTransform* area = joystickSensestiveArea.get();
  if (knob && area) knob->anchoredPosition = area->ScreenToLocal(screen);
}

void JoystickController::ShowRing(bool show, Vector2 screen) {
  RectTransform* ring = joystickRect.get();
  RectTransform* area = joystickSensestiveArea.get();
  if (ring) {
    if (show && area) ring->anchoredPosition = area->ScreenToLocal(screen);
    ring->gameObject()->SetActive(show);
  }
  // The knob rests at the ring's centre, shown with it.
  if (RectTransform* knob = joystickPoint.get()) {
    // The ring is placed first, since the knob copies its position.
    if (ring) knob->anchoredPosition = ring->anchoredPosition;
    knob->gameObject()->SetActive(show);
  }
}

}  // namespace bf
