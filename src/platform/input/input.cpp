/*
 * Applies queued input once per frame and answers game queries from the result. ReadInput runs
 * InputState::BeginFrame, then passes typed text and Escape to the touch screen keyboard. The
 * Input functions look up the current device's InputState on each call. InputInjector builds
 * events for that same queue, so what it pushes shows up after the next BeginFrame.
 */
#include "platform/input/input.h"

#include "platform/core/device.h"
#include "platform/input/input_system.h"
#include "platform/input/touch_screen_keyboard.h"

namespace bf {

void InputSystem::ReadInput() {
  auto& device = Device::Current();
  auto& input = device.Get<InputState>();
  input.BeginFrame(device.time().unscaledDeltaTime);
  // Must follow BeginFrame, which empties the typed text and key edges of the previous frame and
  // fills in those of this one.
  TouchScreenKeyboard::ApplyTypedText(input.inputString());
  if (input.KeyDown(KeyCode::Escape)) TouchScreenKeyboard::ApplyEscape();
}

InputState& Input::state() {
  auto& device = Device::Current();
  // Adds the system before handing out the state, so that a device queried for the first time also
  // gets ReadInput calls to process its queue.
  device.GetOrAddSystem<InputSystem>();
  return device.Get<InputState>();
}

int Input::touchCount() { return static_cast<int>(state().touches().size()); }
// The index is a position in this frame's list, not a finger id. An index out of range gives a
// default Touch.
Touch Input::GetTouch(int index) {
  const auto& t = state().touches();
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
// Refers to the live list, which the next BeginFrame changes; copy it to keep it longer.
const std::vector<Touch>& Input::touches() { return state().touches(); }
bool Input::touchSupported() { return true; }
Vector3 Input::mousePosition() {
  Vector2 p = state().mousePosition();
  return {p.x, p.y, 0.0f};
}
Vector2 Input::mouseScrollDelta() { return state().scrollDelta(); }
bool Input::mousePresent() { return state().mousePresent(); }
bool Input::GetMouseButton(int b) { return state().MouseHeld(b); }
bool Input::GetMouseButtonDown(int b) { return state().MouseDown(b); }
bool Input::GetMouseButtonUp(int b) { return state().MouseUp(b); }
bool Input::GetKey(KeyCode k) { return state().KeyHeld(k); }
bool Input::GetKeyDown(KeyCode k) { return state().KeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return state().KeyUp(k); }
bool Input::anyKey() { return state().anyKey(); }
bool Input::anyKeyDown() { return state().anyKeyDown(); }
const std::string& Input::inputString() { return state().inputString(); }
float Input::GetAxis(const std::string& name) { return state().axes().Value(name); }
float Input::GetAxisRaw(const std::string& name) { return state().axes().Raw(name); }
void Input::DefineAxis(const std::string& name, const AxisDefinition& def) {
  state().axes().Define(name, def);
}

// The event goes to the device that is current at the time of this call.
void InputInjector::Push(InputEvent e) { Input::state().Queue(std::move(e)); }

namespace {
InputEvent Make(InputEvent::Kind kind, int id = 0, Vector2 pos = {}) {
  InputEvent e;
  e.kind = kind;
  e.id = id;
  e.position = pos;
  return e;
}
InputEvent MakeKey(InputEvent::Kind kind, KeyCode key) {
  InputEvent e = Make(kind);
  e.key = key;
  return e;
}
}  // namespace

void InputInjector::TouchDown(int id, Vector2 p) { Push(Make(InputEvent::Kind::TouchDown, id, p)); }
void InputInjector::TouchMove(int id, Vector2 p) { Push(Make(InputEvent::Kind::TouchMove, id, p)); }
void InputInjector::TouchUp(int id) { Push(Make(InputEvent::Kind::TouchUp, id)); }
void InputInjector::TouchCancel(int id) { Push(Make(InputEvent::Kind::TouchCancel, id)); }
void InputInjector::MouseMove(Vector2 p) { Push(Make(InputEvent::Kind::MouseMove, 0, p)); }
// The event carries no position: a press lands at the last mouse position applied, so queue
// MouseMove first to click elsewhere.
void InputInjector::MouseButton(int b, bool down) {
  Push(Make(down ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp, b));
}
void InputInjector::MouseWheel(Vector2 d) { Push(Make(InputEvent::Kind::MouseWheel, 0, d)); }
// The parameter type needs bf:: because inside this class the plain name means the function.
void InputInjector::PadButton(bf::PadButton b, bool down) {
  InputEvent e = Make(down ? InputEvent::Kind::PadButtonDown : InputEvent::Kind::PadButtonUp);
  e.id = static_cast<int>(b);
  Push(e);
}
void InputInjector::PadAxis(bf::PadAxis a, float value) {
  InputEvent e = Make(InputEvent::Kind::PadAxis);
  e.id = static_cast<int>(a);
  // The axis value travels in position.x, where InputState::Apply reads it.
  e.position = {value, 0};
  Push(e);
}
void InputInjector::KeyDown(KeyCode k) { Push(MakeKey(InputEvent::Kind::KeyDown, k)); }
void InputInjector::KeyUp(KeyCode k) { Push(MakeKey(InputEvent::Kind::KeyUp, k)); }
void InputInjector::Text(const std::string& utf8) {
  InputEvent e = Make(InputEvent::Kind::Text);
  e.text = utf8;
  Push(std::move(e));
}
void InputInjector::FocusLost() { Push(Make(InputEvent::Kind::FocusLost)); }

}  // namespace bf
