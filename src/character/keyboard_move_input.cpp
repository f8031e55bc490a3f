/*
 * Polls the keys each frame and writes the direction into the motor. The driving_ flag records
 * that the current direction came from here, so it is cleared once on release and input from other
 * controls is not overwritten with zero.
 */
#include "character/keyboard_move_input.h"

#include "character/character_motor.h"
#include "platform/core/device.h"
#include "platform/input/input.h"
#include "platform/input/touch_screen_keyboard.h"

namespace bf {

namespace {

float KeyAxis(KeyCode negative, KeyCode altNegative, KeyCode positive, KeyCode altPositive) {
  // Opposite keys held together cancel out: -1 + 1 = 0.
  float v = 0.0f;
  if (Input::GetKey(negative) || Input::GetKey(altNegative)) v -= 1.0f;
  if (Input::GetKey(positive) || Input::GetKey(altPositive)) v += 1.0f;
  return v;
}

}  // namespace

void KeyboardMoveInput::Awake() { motor_ = GetComponent<CharacterMotor>(); }

void KeyboardMoveInput::Update() {
  if (!motor_ || !motor_->IsMine() || Device::Current().options().headless) return;
  if (TouchScreenKeyboard::visible()) {  // the keys are typing a chat line
    if (driving_) motor_->moveNormalDir = {};
    driving_ = false;
    return;
  }
  // Both axes at once give (±1, ±1): the diagonal is not normalised.
  Vector2 dir{KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow),
              KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow)};
  if (dir.x != 0 || dir.y != 0) {
    motor_->moveNormalDir = dir;
    driving_ = true;
  } else if (driving_) {
    motor_->moveNormalDir = {};
    driving_ = false;
  }
  // True only in the frame the key goes down, so holding it asks for one jump.
  if (Input::GetKeyDown(KeyCode::Space)) motor_->Jump();
}

}  // namespace bf
