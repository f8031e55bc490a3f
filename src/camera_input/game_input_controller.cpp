/*
 * Turns touches, the mouse and button presses into a look offset and into orders for the local
 * character. A drag begins in StartDrag, is advanced once per Update by UpdateMouseDeltaMove and
 * ends in EndDrag; fingerId names its owner, so one drag runs at a time. The offset is rebuilt
 * each frame from the drag's start point, its base offset and the degrees-per-pixel scales, and it
 * outlives the drag. The shoot handlers share this drag, so the thumb that fires can also aim.
 * Actions go out through PlayerLink or CarOrPlayerSwitcher.
 */
#include "camera_input/game_input_controller.h"

#include "camera_input/car_or_player_switcher.h"
#include "camera_input/fps_camera.h"
#include "camera_input/joystick_controller.h"
#include "camera_input/look_sensitivity.h"
#include "camera_input/player_link.h"
#include "camera_input/tps_camera.h"
#include "character/character_motor.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/ui/toggle.h"

namespace bf {

GameInputControllerStatics& GameInputController::Statics() {
  return Device::Current().Get<GameInputControllerStatics>();
}

// --- creation ----------------------------------------------------------------------------------

void GameInputController::Awake() {
  Statics().instance = this;
  CharacterSeams::Current().input = this;
  if (JoystickController* stick = myJoystick.get()) stick->myInputListener = this;
  // Fills the drag scales, which are zero until then and would make a drag turn nothing.
  EnterSniperMode(false);
  autoshootEnabled = StorageController::AutoshootEnabled();
  // Set without notifying, so that showing the stored choice does not count as the user changing
  // it.
  if (Toggle* t = autoshootToggle.get()) t->SetIsOnWithoutNotify(autoshootEnabled);
  ShowNormalShootBtn();
}

void GameInputController::OnDestroy() {
  if (Statics().instance == this) Statics().instance = nullptr;
  if (CharacterSeams::Current().input == this) CharacterSeams::Current().input = nullptr;
  if (JoystickController* stick = myJoystick.get(); stick && stick->myInputListener == this)
    stick->myInputListener = nullptr;
}

void GameInputController::Update() {
  RefreshDragScales();
  UpdateMouseDeltaMove();
}

// --- drag scales ---------------------------------------------------------------------------

void GameInputController::EnterSniperMode(bool enter) {
  sniperScales_ = enter;
  // Screen sizes are raised to at least 1 in RefreshDragScales, so a stored 0 never matches.
  scalesWidth_ = 0;  // recompute now
  RefreshDragScales();
}

// Recomputes only when the screen size or the sensitivity has changed. The lower bound of 1 also
// keeps the divisions below from dividing by zero.
void GameInputController::RefreshDragScales() {
  int w = std::max(Screen::width(), 1), h = std::max(Screen::height(), 1);
  float sensitivity = LookSensitivity::Get();
  if (w == scalesWidth_ && h == scalesHeight_ && sensitivity == scalesSensitivity_) return;
  scalesWidth_ = w, scalesHeight_ = h, scalesSensitivity_ = sensitivity;
  float W = static_cast<float>(w), H = static_cast<float>(h);
  if (sniperScales_) {
    // Zoomed in, a drag across the full width or the full height turns 50 degrees before
    // sensitivity. On a 1600 × 900 screen that is 0.031 degrees per pixel across and 0.056 up,
    // against 0.2 both ways without the zoom.
    _inwWidthGrad = SNIPER_DRAG_DEGREES / W;
    _inwHeightGrad = SNIPER_DRAG_DEGREES / H;
  } else {
    // (H / W × 320) / H: the same per-pixel scale vertically as horizontally.
    _inwWidthGrad = DRAG_DEGREES_PER_WIDTH / W;
    _inwHeightGrad = (H / W * DRAG_DEGREES_PER_WIDTH) / H;
  }
  _inwWidthGrad *= sensitivity;
  _inwHeightGrad *= sensitivity;
}

// --- look drag -----------------------------------------------------------------------------

bool GameInputController::FingerPosition(int finger, Vector2& out) const {
  for (const Touch& t : Input::touches())
    if (t.fingerId == finger) {
      out = t.position;
      return true;
    }
  return false;
}

// Start, previous and current position are set equal, so the first frame has no movement left over
// from an earlier drag. The event comes last, when its listeners can already read the new state.
void GameInputController::StartDrag(int finger, Vector2 position) {
  fingerId = finger;
  curTouchPos = prevTouchPos = startTouchPos = {position.x, position.y, 0};
  // A new finger taking over a running drag continues from where the view is now.
  baseMoveOffset = moveOffset;
  RotationStarted().Invoke();
}

// moveOffset stays as it is, so the view rests where the finger left it, and the next drag builds
// on it.
void GameInputController::EndDrag() {
  fingerId = NO_FINGER;
  prevTouchPos = curTouchPos;
  baseMoveOffset = moveOffset;
  mouseDelta = {};
  RotationFinished().Invoke();
}

void GameInputController::GeneralListenerAreaTouchDown() {
  const Touch* began = nullptr;
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::Began) began = &t;
  if (began) {
    StartDrag(began->fingerId, began->position);
  } else if (!GameController::isMobile()) {
    Vector3 mouse = Input::mousePosition();
    StartDrag(InputState::MOUSE_FINGER, {mouse.x, mouse.y});
  } else {
    // On mobile without a touch that has just begun there is no position to drag from, so
    // listeners are told but no drag starts.
    RotationStarted().Invoke();
  }
}

void GameInputController::GeneralListenerAreaTouchDown(int finger, Vector2 position) {
  StartDrag(finger, position);
}

// Ends the drag whichever finger owns it, unlike the overload that takes a finger.
void GameInputController::GeneralListenerAreaTouchUp() {
  if (fingerId == NO_FINGER) return;
  EndDrag();
}

void GameInputController::GeneralListenerAreaTouchUp(int finger) {
  if (finger == fingerId) EndDrag();
}

// Advances the drag by one frame. The offset is computed from the whole distance since the start
// point instead of by adding up frame deltas, so the start point and the base offset must always
// be changed together.
void GameInputController::UpdateMouseDeltaMove() {
  if (fingerId == NO_FINGER) {
    mouseDelta = {};
    return;
  }
  Vector2 pos{curTouchPos.x, curTouchPos.y};
  if (fingerId == CAPTURED_POINTER) {
    // A captured pointer has no position of its own, so its movement is added to the last one to
    // make a virtual position.
    pos += Input::state().mouseDelta();
  } else if (!FingerPosition(fingerId, pos)) {
    // A finger missing from the touches holds its last position: the view stands still and the
    // drag stays open until it is released.
    pos = {curTouchPos.x, curTouchPos.y};
  }
  prevTouchPos = curTouchPos;
  curTouchPos = {pos.x, pos.y, 0};
  // At a pitch limit the drag starts again from where the finger was: dragging further is
  // absorbed and reversing responds at once, this very frame.
  if ((moveOffset.y >= MAX_LOOK_PITCH && mouseDelta.y > 0) ||
      (moveOffset.y <= MIN_LOOK_PITCH && mouseDelta.y < 0)) {
    // mouseDelta is still the last frame's here, so this must run before it is updated. At 0.2
    // degrees per pixel, a drag of 100 pixels from a base of 50 is clamped to 60. Moving back 10
    // pixels then gives 60 - 2 = 58; from the old start it would be 68, still stuck at 60.
    startTouchPos = prevTouchPos;
    baseMoveOffset = moveOffset;
  }
  mouseDelta = {curTouchPos.x - prevTouchPos.x, curTouchPos.y - prevTouchPos.y};
  moveOffset.x = (curTouchPos.x - startTouchPos.x) * _inwWidthGrad + baseMoveOffset.x;
  moveOffset.y = Mathf::Clamp((curTouchPos.y - startTouchPos.y) * _inwHeightGrad + baseMoveOffset.y,
                              MIN_LOOK_PITCH, MAX_LOOK_PITCH);
}

// The mouse position is just an origin, since only the distance from it turns the view.
void GameInputController::BeginCapturedLook() {
  Vector3 mouse = Input::mousePosition();
  StartDrag(CAPTURED_POINTER, {mouse.x, mouse.y});
}

void GameInputController::EndCapturedLook() {
  // If a finger has taken over the drag in the meantime, it keeps it.
  if (capturedLook()) EndDrag();
}

// --- buttons ---------------------------------------------------------------------------------

void GameInputController::PressShoot() {
  if (shootBtnMode == ShootBtnMode::ShootOnDown) PlayerLink::StartShoot(PlayerLink::OurPlayer(), 0.0f);
}

// In ShootOnUp mode the shot starts here and is stopped at once, so one release gives one shot. In
// ShootOnDown mode this only stops what PressShoot began.
void GameInputController::ReleaseShoot() {
  CharacterMotor* player = PlayerLink::OurPlayer();
  if (shootBtnMode == ShootBtnMode::ShootOnUp) PlayerLink::StartShoot(player, 0.0f);
  PlayerLink::StopShooting(player);
}

void GameInputController::ShootBtnDown() {
  GeneralListenerAreaTouchDown();
  PressShoot();
}

void GameInputController::ShootBtnDown(int finger, Vector2 position) {
  StartDrag(finger, position);
  PressShoot();
}

void GameInputController::ShootBtnUp() {
  GeneralListenerAreaTouchUp();
  ReleaseShoot();
}

void GameInputController::ShootBtnUp(float holdDuration) {
  GeneralListenerAreaTouchUp();
  ReleaseChargedShot(holdDuration);
}

void GameInputController::ShootBtnReleased(int finger) {
  GeneralListenerAreaTouchUp(finger);
  ReleaseShoot();
}

void GameInputController::ShootBtnReleased(int finger, float holdDuration) {
  GeneralListenerAreaTouchUp(finger);
  ReleaseChargedShot(holdDuration);
}

void GameInputController::ReleaseChargedShot(float holdDuration) {
  CharacterMotor* player = PlayerLink::OurPlayer();
  PlayerLink::StartShoot(player, holdDuration);
  // The charged shot is one shot: the shooting state ends with it, as for a tap.
  PlayerLink::StopShooting(player);
}

void GameInputController::OnJumpBtn() {
  if (CharacterMotor* player = PlayerLink::OurPlayer()) player->Jump();
  jumpBtnDownTime = Time::time();
}

void GameInputController::ReloadBtnClick() { PlayerLink::Reload(PlayerLink::OurPlayer()); }

void GameInputController::GrenadeThrowBtnClick(int grenadeType) {
  PlayerLink::ThrowGrenade(PlayerLink::OurPlayer(), grenadeType);
}

void GameInputController::EnterSniperModeBtnClick() {
  if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->ToggleSniperMode();
}

void GameInputController::OnToggleCamerasBtnTap() {
  if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->TottleCameras();
}

void GameInputController::ChangeCameraType() {
  if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) {
    s->ChangeCameraType();
    return;
  }
  // With no switcher the two on-foot cameras are swapped directly, which needs both of them on the
  // main camera.
  Camera* cam = Camera::main();
  if (!cam) return;
  FPSCamera* fps = cam->GetComponent<FPSCamera>();
  TPSCamera* tps = cam->GetComponent<TPSCamera>();
  if (!fps || !tps) return;
  CarOrPlayerSwitcher::SwapOnFootCameras(*fps, *tps);
}

void GameInputController::EnterCarBtnClick() {
  if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->EnterCar();
}

void GameInputController::LeaveCarBtnClick() {
  if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->GetOutFromCar();
}

// The new value is stored and the shoot button updated before the event, so listeners find
// everything in step.
void GameInputController::OnAutoshootToggle(bool toggle) {
  autoshootEnabled = toggle;
  StorageController::SetAutoshootEnabled(toggle);
  ShowNormalShootBtn();
  AutoshootToggled().Invoke(autoshootEnabled);
}

void GameInputController::ShowNormalShootBtn() {
  if (GameObject* btn = shootNormalBtn.get()) btn->SetActive(!autoshootEnabled);
}

void GameInputController::ShowSniperModeBtn(bool show) {
  if (GameObject* btn = sniperModeBtn.get()) btn->SetActive(show);
}

// Lets go of whatever is held: flight, the look drag and the joystick. EndDrag is guarded so that
// RotationFinished is not sent when no drag was running.
void GameInputController::StopAll() {
  PlayerLink::StopFlight(PlayerLink::OurPlayer());
  if (fingerId != NO_FINGER) EndDrag();
  if (JoystickController* stick = myJoystick.get()) stick->StopActions();
}

void GameInputController::SetDelta(Vector2 delta) {
  joystickDelta = delta;
  // Without a character the value is only remembered in joystickDelta.
  if (CharacterMotor* player = PlayerLink::OurPlayer()) player->moveNormalDir = delta;
}

}  // namespace bf
