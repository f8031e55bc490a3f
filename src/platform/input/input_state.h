// What the current device's input looks like this frame: fingers, mouse, keys, typed text and
// named axes, built from the raw events queued since the previous frame.
#pragma once

#include <bitset>
#include <deque>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/gamepad.h"
#include "platform/input/input_axes.h"
#include "platform/input/input_event.h"
#include "platform/input/touch.h"

namespace bf {

class InputState {
 public:
  static constexpr int MOUSE_FINGER = 0;
  static constexpr int MOUSE_BUTTONS = 3;

  void Queue(InputEvent e) { pending_.push_back(std::move(e)); }
  // Applies the queued events for a frame of `dt` seconds.
  void BeginFrame(float dt);
  // Forgets everything held (focus lost, tests).
  void Clear();

  const std::vector<Touch>& touches() const { return touches_; }
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  Vector2 scrollDelta() const { return scrollDelta_; }
  bool mousePresent() const { return mousePresent_; }
  bool MouseHeld(int b) const { return ValidButton(b) && mouseHeld_[b]; }
  bool MouseDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
  bool MouseUp(int b) const { return ValidButton(b) && mouseUp_[b]; }
  bool KeyHeld(KeyCode k) const { return held_[Index(k)]; }
  bool KeyDown(KeyCode k) const { return down_[Index(k)]; }
  bool KeyUp(KeyCode k) const { return up_[Index(k)]; }
  bool anyKey() const { return held_.any(); }
  bool anyKeyDown() const { return down_.any(); }
  // Characters typed this frame; '\b' for backspace, '\n' for return.
  const std::string& inputString() const { return inputString_; }
  const GamepadState& gamepad() const { return pad_; }
  InputAxes& axes() { return axes_; }
  const InputAxes& axes() const { return axes_; }

  // The left mouse button shows up as finger 0 (desktop builds); on by default.
  bool mouseAsTouch = true;

 private:
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  static bool ValidButton(int b) { return b >= 0 && b < MOUSE_BUTTONS; }
  void StartFrame();
  bool Apply(const InputEvent& e);  // false: leave it (and the rest) for the next frame
  bool TouchDown(int id, Vector2 pos);
  bool TouchMove(int id, Vector2 pos);
  bool TouchUp(int id, bool cancel);
  void SetKey(KeyCode k, bool isDown);
  Touch* FindTouch(int id);

  std::deque<InputEvent> pending_;
  std::vector<Touch> touches_;
  Vector2 mousePosition_, mouseDelta_, scrollDelta_;
  bool mousePresent_ = false;
  bool mouseHeld_[MOUSE_BUTTONS] = {}, mouseDown_[MOUSE_BUTTONS] = {}, mouseUp_[MOUSE_BUTTONS] = {};
  static constexpr size_t KEYS = static_cast<size_t>(KeyCode::Count);
  std::bitset<KEYS> held_, down_, up_;
  std::string inputString_;
  InputAxes axes_;
  GamepadState pad_;
};

}  // namespace bf
