/*
 * Turns mouse and keyboard input into calls on the match's GameInputController. Each Update first
 * serves the captured mouse and then the keys, and the keys are skipped while text is being typed;
 * on a mobile device it just frees the pointer and hides the hint. CapturePointer and
 * ReleasePointer begin and end the captured look. They share shooting_ and captureFrame_ with
 * UpdateCaptured, so that a shot begun with the mouse is also let go.
 */
#include "camera_input/desktop_controls.h"

#include <cstdio>

#include "camera_input/camera_input_seams.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/look_sensitivity.h"
#include "camera_input/player_link.h"
#include "camera_input/pointer_capture.h"
#include "character/character_motor.h"
#include "character/keyboard_move_input.h"
#include "match/chat_controller.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/touch_screen_keyboard.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "services/localization_manager.h"

namespace bf {

namespace {

// Keeps letters of a message from working the game, such as an R that would reload. Only the keys
// are held back by it; a captured mouse still turns and shoots.
bool Typing() {
  if (TouchScreenKeyboard::visible()) return true;  // the chat's line, among others
  if (ChatController* chat = ChatController::Instance(); chat && chat->typing()) return true;
  GameObject* selected = UiSystem::Current().currentSelectedGameObject();
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  return field && field->isFocused();
}

}  // namespace

std::string DesktopControls::KeysText() {
  char sensitivity[32];
  std::snprintf(sensitivity, sizeof sensitivity, "%.1f", LookSensitivity::Get());
  std::string lines = LocalizatioManager::GetStringByKey("keys_panel");
  // The panel's text names the look sensitivity where it says {sensitivity}.
  const std::string mark = "{sensitivity}";
  // Only the first mark is replaced, and a text without one is shown unchanged. One decimal is
  // kept, so 1.5 reads as 1.5 and 2 as 2.0.
  if (size_t at = lines.find(mark); at != std::string::npos) lines.replace(at, mark.size(), sensitivity);
  return "<b>" + LocalizatioManager::GetStringByKey("keys_title") + "</b>\n" + lines;
}

std::string DesktopControls::HintsText(VehicleType seat) {
  switch (seat) {
    case VehicleType::Heli:
      return LocalizatioManager::GetStringByKey("keys_hints_heli");
    case VehicleType::Plane:
      return LocalizatioManager::GetStringByKey("keys_hints_plane");
    case VehicleType::Horse:
      return LocalizatioManager::GetStringByKey("keys_hints_horse");
    case VehicleType::Car:
    case VehicleType::Moto:
      return LocalizatioManager::GetStringByKey("keys_hints_car");
  }
  // Reached only by a value outside the kinds listed above, which gets the general hints.
  return HintsText();
}

std::string DesktopControls::HintsText() { return LocalizatioManager::GetStringByKey("keys_hints"); }

void DesktopControls::Awake() { RefreshKeysText(); }

void DesktopControls::OnDisable() { ReleasePointer(); }

void DesktopControls::OnDestroy() { ReleasePointer(); }

bool DesktopControls::OnLookAreaPressed(int finger) {
  // False leaves the press to the caller as an ordinary drag; this happens for touches other than
  // the mouse, on mobile, or with capture switched off.
  if (!captureOnLookPress || GameController::isMobile() || finger != InputState::MOUSE_FINGER) return false;
  if (!PointerCapture::Available()) return false;
  CapturePointer();
  return true;
}

void DesktopControls::CapturePointer() {
  if (PointerCapture::IsCaptured()) return;
  PointerCapture::Set(true);
  // Remembered so that UpdateCaptured can tell the capturing click from a shot, as both show up as
  // the same button press in this frame.
  captureFrame_ = Time::frameCount();
  if (GameInputController* in = input.get()) {
    // A drag still under way is ended first, so the captured look starts with the finger slot
    // free.
    if (in->fingerId != GameInputController::NO_FINGER) in->GeneralListenerAreaTouchUp();
    in->BeginCapturedLook();
  }
}

void DesktopControls::ReleasePointer() {
  // Makes repeated calls harmless: Escape, OnDisable and OnDestroy may follow one another, and
  // only the first does the work.
  if (!PointerCapture::IsCaptured()) return;
  if (GameInputController* in = input.get()) {
    // UpdateCaptured no longer runs once the pointer is free, so a shot still held must be let go
    // here or nothing in this class would end it.
    if (shooting_) in->ReleaseShoot();
    in->EndCapturedLook();
  }
  shooting_ = false;
  PointerCapture::Set(false);
}

void DesktopControls::ToggleKeysPanel() {
  GameObject* panel = keysPanel.get();
  if (!panel) return;
  RefreshKeysText();
  panel->SetActive(!panel->activeSelf());
}

void DesktopControls::RefreshKeysText() {
  if (Text* t = keysText.get()) t->text = KeysText();
}

void DesktopControls::Update() {
  GameInputController* in = input.get();
  if (!in) return;
  if (GameController::isMobile()) {
    ReleasePointer();
    if (GameObject* hint = keysHint.get()) hint->SetActive(false);
    return;
  }
  if (PointerCapture::IsCaptured()) UpdateCaptured(*in);
  if (!Typing()) UpdateKeys(*in);
}

void DesktopControls::UpdateCaptured(GameInputController& in) {
  // Death, pause and the end of a match end the drag; the captured pointer takes it up again.
  if (in.fingerId == GameInputController::NO_FINGER) in.BeginCapturedLook();
  bool pressFrame = Time::frameCount() == captureFrame_;  // the click that captured shoots nothing
  if (Input::GetMouseButtonDown(0) && !pressFrame && !shooting_) {
    shooting_ = true;
    in.PressShoot();
  }
  // Tests the button's state rather than its release event, so the shot ends even if that event
  // fell in a frame this method did not see.
  if (shooting_ && !Input::GetMouseButton(0)) {
    shooting_ = false;
    in.ReleaseShoot();
  }
  // The right button works only while the sniper button exists and is shown, so the mouse can't
  // zoom when the screen offers no zoom.
  if (Input::GetMouseButtonDown(1) && in.sniperModeBtn && in.sniperModeBtn->activeInHierarchy())
    in.EnterSniperModeBtnClick();
}

// Jump held in the air lights the jet pack; letting go of it ends the flight.
void DesktopControls::UpdateJetKey(GameInputController& in, CharacterMotor* player) {
  // In a seat Space is the vehicle's (hand brake, climb, jump of the horse).
  if (!player || player->isInCar) return;
  const bool held = Input::GetKey(KeyCode::Space);
  // Adds up time only while Space is held off the ground; landing or letting go sets it back to
  // zero. With frames of 0.06 seconds the sum runs 0.06, 0.12, 0.18, 0.24, so the jet starts on
  // the fourth, the first to reach 0.2.
  airborneHold_ = held && !player->IsGrounded() ? airborneHold_ + Time::deltaTime() : 0.0f;
  if (airborneHold_ >= JET_HOLD_SECONDS && !player->isJetFlying) in.OnJetBtnDown();
  if (!held && player->isJetFlying) in.OnJetBtnUp();
}

void DesktopControls::UpdateKeys(GameInputController& in) {
  CharacterMotor* player = PlayerLink::OurPlayer();
  // The character's own keyboard input jumps already when it has one.
  if (Input::GetKeyDown(KeyCode::Space) &&
      !(player && (player->isInCar || player->GetComponent<KeyboardMoveInput>())))
    in.OnJumpBtn();
  UpdateJetKey(in, player);
  if (Input::GetKeyDown(KeyCode::R)) in.ReloadBtnClick();
  if (Input::GetKeyDown(KeyCode::G)) in.GrenadeThrowBtnClick(static_cast<int>(BulletType::Grenade));
  if (Input::GetKeyDown(KeyCode::C)) in.ChangeCameraType();
  if (Input::GetKeyDown(KeyCode::V)) in.OnToggleCamerasBtnTap();
  if (Input::GetKeyDown(KeyCode::E)) {
    if (player && player->isInCar)
      in.LeaveCarBtnClick();
    else
      in.EnterCarBtnClick();
  }
  // Both brackets pressed in one frame cancel out to zero, and the sensitivity stays.
  int steps =
      (Input::GetKeyDown(KeyCode::RightBracket) ? 1 : 0) - (Input::GetKeyDown(KeyCode::LeftBracket) ? 1 : 0);
  if (steps != 0) {
    LookSensitivity::Change(steps);
    RefreshKeysText();
  }
  if (Input::GetKeyDown(KeyCode::F1)) ToggleKeysPanel();
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
    if (ChatController* chat = ChatController::Instance()) chat->OpenKeyboard();
  if (Input::GetKeyDown(KeyCode::Escape)) {
    // The pointer is freed in either case. An open keys panel then uses up the press, so pausing
    // from there takes a second Escape.
    ReleasePointer();
    if (GameObject* panel = keysPanel.get(); panel && panel->activeSelf())
      panel->SetActive(false);
    else if (ICameraWindow* w = CameraInputSeams::Current().gameWindow)
      w->TogglePause();
  }
}

}  // namespace bf
