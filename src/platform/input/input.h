// Static input queries over the current device, the way game code asks them: fingers, mouse,
// keys, typed text and the named axes. Screen points have their origin at the bottom-left.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_state.h"
#include "platform/input/key_code.h"
#include "platform/input/touch.h"

namespace bf {

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool touchSupported();
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  static bool mousePresent();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetKey(const std::string& name) { return GetKey(KeyCodeFromName(name)); }
  static bool GetKeyDown(const std::string& name) { return GetKeyDown(KeyCodeFromName(name)); }
  static bool GetKeyUp(const std::string& name) { return GetKeyUp(KeyCodeFromName(name)); }
  static bool anyKey();
  static bool anyKeyDown();
  static const std::string& inputString();
  // Smoothed value of a named axis; 0 (and a log line) for an axis that is not set up.
  static float GetAxis(const std::string& name);
  // Unsmoothed value: -1, 0 or 1 for key axes.
  static float GetAxisRaw(const std::string& name);
  static void DefineAxis(const std::string& name, const AxisDefinition& def);
  // The game controller: buttons held, pressed or let go this frame, and its axes.
  static bool GetPadButton(PadButton b) { return state().gamepad().Held(b); }
  static bool GetPadButtonDown(PadButton b) { return state().gamepad().Down(b); }
  static bool GetPadButtonUp(PadButton b) { return state().gamepad().Up(b); }
  static float GetPadAxis(PadAxis a) { return state().gamepad().Axis(a); }
  // The current device's input (creates the input system on first use).
  static InputState& state();
};

// Synthetic input for tests and computer players: queued on the current device and seen from
// the next frame on, exactly like input from a window.
class InputInjector {
 public:
  static void TouchDown(int fingerId, Vector2 position);
  static void TouchMove(int fingerId, Vector2 position);
  static void TouchUp(int fingerId);
  static void TouchCancel(int fingerId);
  static void MouseMove(Vector2 position);
  static void MouseButton(int button, bool down);
  static void MouseWheel(Vector2 delta);
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  static void Text(const std::string& utf8);
  static void FocusLost();
  static void PadButton(bf::PadButton b, bool down);
  static void PadAxis(bf::PadAxis a, float value);
  static void Push(InputEvent e);
};

}  // namespace bf
