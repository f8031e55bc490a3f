/*
 * Translates gamepad state into calls on GameInputController, the same ones the screen buttons
 * use. Each Update turns the look offset by the right stick, then compares the triggers with their
 * last state, kept in shooting_ and aiming_, to find presses and releases.
 */
#include "camera_input/gamepad_controls.h"

#include "camera_input/game_input_controller.h"
#include "camera_input/look_sensitivity.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace bf {

// The dead zone is tested on the length, not on each axis: (0.15, 0.15) has length 0.21 and
// passes. A full diagonal (1, 1) is cut to about (0.71, 0.71), so diagonals are no faster.
Vector2 GamepadControls::Stick(PadAxis x, PadAxis y) {
  Vector2 v{Input::GetPadAxis(x), Input::GetPadAxis(y)};
  float length = v.magnitude();
  if (length < GamepadControls::DEAD_ZONE) return {};
  return length > 1.0f ? v / length : v;
}

void GamepadControls::Update() {
  GameInputController* in = input.get();
  if (!in || !Input::state().gamepad().connected) return;
  Look(*in);
  Buttons(*in);
}

void GamepadControls::Look(GameInputController& in) {
  Vector2 look = Stick(PadAxis::RightX, PadAxis::RightY);
  if (look.x == 0 && look.y == 0) return;
  // At sensitivity 1 and 60 frames a second, a full stick turns 180 / 60 = 3 degrees a frame.
  Vector2 step = look * (LOOK_DEGREES_PER_SECOND * LookSensitivity::Get() * Time::deltaTime());
  // A drag on its way starts from the turned view too.
  for (Vector2* offset : {&in.moveOffset, &in.baseMoveOffset}) {
    // During a drag moveOffset is rebuilt from baseMoveOffset, so a turn added to the first alone
    // would be lost on the next frame.
    offset->x += step.x;
    offset->y = Mathf::Clamp(offset->y + step.y, GameInputController::MIN_LOOK_PITCH,
                             GameInputController::MAX_LOOK_PITCH);
  }
}

void GamepadControls::Buttons(GameInputController& in) {
  bool trigger = Input::GetPadAxis(PadAxis::TriggerRight) > TRIGGER_PRESS;
  if (trigger && !shooting_) in.PressShoot();
  if (!trigger && shooting_) in.ReleaseShoot();
  shooting_ = trigger;
  bool aim = Input::GetPadAxis(PadAxis::TriggerLeft) > TRIGGER_PRESS;
  // Toggles on both the press and the release, so the scope lasts as long as the trigger is held.
  if (aim != aiming_ && in.sniperModeBtn && in.sniperModeBtn->activeInHierarchy())
    in.EnterSniperModeBtnClick();
  aiming_ = aim;
  if (Input::GetPadButtonDown(PadButton::A)) in.OnJumpBtn();
  if (Input::GetPadButtonDown(PadButton::X)) in.ReloadBtnClick();
  if (Input::GetPadButtonDown(PadButton::Y)) in.GrenadeThrowBtnClick(static_cast<int>(BulletType::Grenade));
  if (Input::GetPadButtonDown(PadButton::RightShoulder)) in.ChangeCameraType();
  if (Input::GetPadButtonDown(PadButton::B)) {
    CharacterMotor* player = PlayerLink::OurPlayer();
    if (player && player->isInCar)
      in.LeaveCarBtnClick();
    else
      in.EnterCarBtnClick();
  }
}

void GamepadControls::OnDisable() {
  // Update no longer runs to notice the release, so a shot still held is ended here.
  if (GameInputController* in = input.get(); in && shooting_) in->ReleaseShoot();
  shooting_ = aiming_ = false;
}

}  // namespace bf
