// The floating movement stick: a touch inside its sensitive area puts the ring under the finger;
// dragging gives a direction, full length after the first pixel, handed to its listener every
// frame. On a desktop the keyboard's axes stand in while the stick is not held.
#pragma once

#include "camera_input/i_joystick_listener.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class Canvas;
class RectTransform;

class JoystickController : public Component {
 public:
  static constexpr float ZERO_LENGTH = 0.00001f;
  static constexpr int NO_FINGER = -1;

  IJoystickListener* myInputListener = nullptr;
  Ref<RectTransform> joystickPoint;           // the knob
  Ref<RectTransform> joystickRect;            // the ring, hidden while not in use
  Ref<RectTransform> joystickSensestiveArea;  // where a touch starts the stick
  Ref<Canvas> canvas;
  Vector2 touchStartPos, touchCurrentPos, delta;
  bool isActive = false;
  float k0 = 1.0f;
  float k = 0.0f;
  int fingerId = NO_FINGER;
  Vector2 pos;

  // The sensitive area pressed: the first touch that has just begun inside it.
  void OnTouchDown();
  // Pressed by a known finger (the widget's pointer event); ignored while another holds it.
  void OnTouchDown(int finger, Vector2 position);
  void OnTouchUp();
  // Released by a known finger; another finger's release leaves the stick alone.
  void OnTouchUp(int finger);
  void StopActions() { OnTouchUp(); }
  void ShowJoystickPanel(bool show);

  // The output for a drag of `d` pixels with factor `k0`: unit length (times the clamped
  // factor) along the drag, zero for no drag.
  static Vector2 OutputFor(Vector2 d, float k0, float* kOut = nullptr);

  void Awake() override;
  void Update() override;

 private:
  void Activate(int finger, Vector2 position);
  bool FingerPosition(Vector2& out) const;
  void PlaceKnob(Vector2 screen);
  void ShowRing(bool show, Vector2 screen);
};

}  // namespace bf
