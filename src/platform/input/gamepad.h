// A game controller's buttons and axes, in the order SDL's game controller numbers them. Stick
// axes run -1..1 with up and right positive; triggers 0..1.
#pragma once

#include <array>
#include <bitset>

namespace bf {

enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// What the controllers together do this frame (several controllers act as one).
struct GamepadState {
  static constexpr size_t BUTTONS = static_cast<size_t>(PadButton::Count);
  static constexpr size_t AXES = static_cast<size_t>(PadAxis::Count);
  std::bitset<BUTTONS> held, down, up;
  std::array<float, AXES> axes{};
  bool connected = false;  // a controller reported something since the start

  bool Held(PadButton b) const { return held[static_cast<size_t>(b)]; }
  bool Down(PadButton b) const { return down[static_cast<size_t>(b)]; }
  bool Up(PadButton b) const { return up[static_cast<size_t>(b)]; }
  float Axis(PadAxis a) const { return axes[static_cast<size_t>(a)]; }
  void SetButton(int index, bool isDown);
  void SetAxis(int index, float value);
  void StartFrame() {
    down.reset();
    up.reset();
  }
  void Clear() {
    held.reset();
    axes.fill(0.0f);
    StartFrame();
  }
};

}  // namespace bf
