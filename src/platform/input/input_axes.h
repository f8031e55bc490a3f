// Named input axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"): keys
// move a value towards -1/0/1 at a set speed, mouse axes follow the pointer's movement.
#pragma once

#include <map>
#include <string>

#include "platform/input/key_code.h"

namespace bf {

struct AxisDefinition {
  enum class Source { Keys, MouseX, MouseY, Wheel };
  Source source = Source::Keys;
  KeyCode negative = KeyCode::None, positive = KeyCode::None;
  KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
  float gravity = 3.0f;      // units per second back to 0 without keys
  float sensitivity = 3.0f;  // units per second towards the pressed side (a scale for mouse axes)
  bool snap = true;          // pressing the other side jumps through 0 at once
};

class InputAxes {
 public:
  InputAxes();
  void Define(const std::string& name, AxisDefinition def);
  bool Has(const std::string& name) const { return axes_.count(name) > 0; }
  // Moves every key axis for one frame. `keyHeld(k)` tells whether a key is held.
  template <class KeyHeld>
  void Step(float dt, KeyHeld keyHeld, float mouseDx, float mouseDy, float wheel);
  float Value(const std::string& name) const;
  float Raw(const std::string& name) const;
  void Reset();

 private:
  struct Axis {
    AxisDefinition def;
    float value = 0.0f;
    float raw = 0.0f;
  };
  static float Approach(const AxisDefinition& def, float value, float target, float dt);
  std::map<std::string, Axis> axes_;
};

template <class KeyHeld>
void InputAxes::Step(float dt, KeyHeld keyHeld, float mouseDx, float mouseDy, float wheel) {
  for (auto& [name, axis] : axes_) {
    const auto& d = axis.def;
    switch (d.source) {
      case AxisDefinition::Source::MouseX:
        axis.value = axis.raw = mouseDx * d.sensitivity;
        break;
      case AxisDefinition::Source::MouseY:
        axis.value = axis.raw = mouseDy * d.sensitivity;
        break;
      case AxisDefinition::Source::Wheel:
        axis.value = axis.raw = wheel * d.sensitivity;
        break;
      case AxisDefinition::Source::Keys: {
        float target = 0.0f;
        if (keyHeld(d.positive) || keyHeld(d.altPositive)) target += 1.0f;
        if (keyHeld(d.negative) || keyHeld(d.altNegative)) target -= 1.0f;
        axis.raw = target;
        axis.value = Approach(d, axis.value, target, dt);
        break;
      }
    }
  }
}

}  // namespace bf
