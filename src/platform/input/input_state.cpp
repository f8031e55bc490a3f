/*
 * Builds one frame's input state from a queue of raw events. BeginFrame clears the per-frame
 * values, then feeds events in order to Apply, which updates touches, mouse, keys, text and
 * gamepad. When Apply returns false, that event and those behind it wait for the next frame, which
 * keeps short taps visible and the order intact. Axes are stepped last, from the resulting keys
 * and deltas.
 */
#include "platform/input/input_state.h"

#include <algorithm>

namespace bf {

// The pointer is good only until touches_ grows or loses an entry.
Touch* InputState::FindTouch(int id) {
  for (auto& t : touches_)
    if (t.fingerId == id) return &t;
  return nullptr;
}

void GamepadState::SetButton(int index, bool isDown) {
  if (index < 0 || index >= static_cast<int>(BUTTONS)) return;
  connected = true;
  size_t i = static_cast<size_t>(index);
  // Only a change sets an edge. A press and release within one frame leaves both down and up set,
  // with held false.
  if (isDown && !held[i]) down[i] = true;
  if (!isDown && held[i]) up[i] = true;
  held[i] = isDown;
}

void GamepadState::SetAxis(int index, float value) {
  // The self-comparison is false for NaN, which std::clamp would let through.
  if (index < 0 || index >= static_cast<int>(AXES) || !(value == value)) return;
  connected = true;
  // Relies on the triggers being the last entries of PadAxis.
  float low = index >= static_cast<int>(PadAxis::TriggerLeft) ? 0.0f : -1.0f;
  axes[static_cast<size_t>(index)] = std::clamp(value, low, 1.0f);
}

void InputState::StartFrame() {
  // Finished touches go first; the loop below would turn them back into Stationary ones.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  mouseDelta_ = scrollDelta_ = {};
  for (int b = 0; b < MOUSE_BUTTONS; ++b) mouseDown_[b] = mouseUp_[b] = false;
  down_.reset();
  up_.reset();
  pad_.StartFrame();
  inputString_.clear();
}

void InputState::BeginFrame(float dt) {
  StartFrame();
  while (!pending_.empty()) {
    // A tap queued whole shows Began in the first frame, while its lift stays at the front. The
    // second frame makes it Stationary, then Ended, and the third removes it.
    if (!Apply(pending_.front())) break;
    pending_.pop_front();
  }
  for (auto& t : touches_) t.deltaTime = dt;
  // Runs after the events so axes see this frame's keys. Unassigned key slots hold None and must
  // count as not held.
  axes_.Step(
      dt, [this](KeyCode k) { return k != KeyCode::None && KeyHeld(k); }, mouseDelta_.x, mouseDelta_.y,
      scrollDelta_.y);
}

void InputState::Clear() {
  pending_.clear();
  touches_.clear();
  held_.reset();
  for (int b = 0; b < MOUSE_BUTTONS; ++b) mouseHeld_[b] = false;
  axes_.Reset();
  pad_.Clear();
  StartFrame();
}

bool InputState::TouchDown(int id, Vector2 pos) {
  if (Touch* t = FindTouch(id)) {
    // A finger that lifts and lands within one frame: the landing waits for the next frame.
    if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
    // A second landing of a finger already down counts as a move, so ids stay unique in the list.
    return TouchMove(id, pos);
  }
  touches_.push_back(Touch{id, pos, {}, pos, TouchPhase::Began});
  return true;
}

bool InputState::TouchMove(int id, Vector2 pos) {
  Touch* t = FindTouch(id);
  // Returns true for an unknown or finished finger: the event is dropped, since false would hold
  // up the queue.
  if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
  t->deltaPosition += pos - t->position;
  t->position = pos;
  // A new touch stays Began even if it moves in the same frame; its delta still adds up.
  if (t->phase != TouchPhase::Began && t->deltaPosition.sqrMagnitude() > 0.0f) t->phase = TouchPhase::Moved;
  return true;
}

bool InputState::TouchUp(int id, bool cancel) {
  Touch* t = FindTouch(id);
  if (!t) return true;
  // Every touch is seen at least once in its Began phase.
  if (t->phase == TouchPhase::Began) return false;
  t->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  return true;
}

void InputState::SetKey(KeyCode k, bool isDown) {
  size_t i = Index(k);
  if (isDown && !held_[i]) down_[i] = true;
  if (!isDown && held_[i]) up_[i] = true;
  held_[i] = isDown;
  // Outside the edge test, so repeated key-down events add one '\b' each while KeyDown is set just
  // once.
  if (isDown && k == KeyCode::Backspace) inputString_ += '\b';
  if (isDown && (k == KeyCode::Return || k == KeyCode::KeypadEnter)) inputString_ += '\n';
}

bool InputState::Apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchDown:
      return TouchDown(e.id, e.position);
    case K::TouchMove:
      return TouchMove(e.id, e.position);
    case K::TouchUp:
      return TouchUp(e.id, false);
    case K::TouchCancel:
      return TouchUp(e.id, true);
    case K::PadButtonDown:
    case K::PadButtonUp:
      pad_.SetButton(e.id, e.kind == K::PadButtonDown);
      return true;
    case K::PadAxis:
      pad_.SetAxis(e.id, e.position.x);
      return true;
    case K::MouseMove:
      mousePresent_ = true;
      mouseDelta_ += e.position - mousePosition_;
      mousePosition_ = e.position;
      if (mouseAsTouch && mouseHeld_[0]) TouchMove(MOUSE_FINGER, e.position);
      return true;
    case K::MouseDown:
    case K::MouseUp: {
      if (!ValidButton(e.id)) return true;
      bool isDown = e.kind == K::MouseDown;
      // The touch goes first: if it has to wait, the button state is still untouched and the whole
      // event can be applied again next frame.
      if (mouseAsTouch && e.id == 0 &&
          !(isDown ? TouchDown(MOUSE_FINGER, mousePosition_) : TouchUp(MOUSE_FINGER, false)))
        return false;
      if (isDown && !mouseHeld_[e.id]) mouseDown_[e.id] = true;
      if (!isDown && mouseHeld_[e.id]) mouseUp_[e.id] = true;
      mouseHeld_[e.id] = isDown;
      // Buttons double as keys, which needs Mouse0 to Mouse2 to be consecutive in KeyCode.
      SetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + e.id), isDown);
      return true;
    }
    case K::MouseWheel:
      scrollDelta_ += e.position;
      return true;
    case K::KeyDown:
      SetKey(e.key, true);
      return true;
    case K::KeyUp:
      SetKey(e.key, false);
      return true;
    case K::Text:
      inputString_ += e.text;
      return true;
    case K::FocusLost:
      held_.reset();
      for (int b = 0; b < MOUSE_BUTTONS; ++b) mouseHeld_[b] = false;
      // Canceled touches stay listed for this frame; the next StartFrame removes them.
      for (auto& t : touches_) t.phase = TouchPhase::Canceled;
      return true;
  }
  return true;
}

}  // namespace bf
