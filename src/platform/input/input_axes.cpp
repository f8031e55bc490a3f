/*
 * Keeps a table of named axes, each with its definition, a smoothed value and a raw one. Step, a
 * template in the header, updates them once per frame and uses Approach for key axes; Value and
 * Raw just read the last result.
 */
#include "platform/input/input_axes.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/math.h"

namespace bf {

InputAxes::InputAxes() {
  using S = AxisDefinition::Source;
  // The order is negative, positive, then the alternative pair: left arrow and A pull towards -1.
  Define("Horizontal", {S::Keys, KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D});
  Define("Vertical", {S::Keys, KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W});
  AxisDefinition mouse;
  // Mouse axes are scaled but neither smoothed nor limited: a move of 20 pixels reads as 2.0.
  mouse.sensitivity = 0.1f;
  mouse.source = S::MouseX;
  Define("Mouse X", mouse);
  mouse.source = S::MouseY;
  Define("Mouse Y", mouse);
  mouse.source = S::Wheel;
  Define("Mouse ScrollWheel", mouse);
}

// Replaces an axis of the same name and restarts it at 0.
void InputAxes::Define(const std::string& name, AxisDefinition def) { axes_[name] = Axis{def}; }

float InputAxes::Approach(const AxisDefinition& def, float value, float target, float dt) {
  // With snap, going from 0.5 towards -1 starts at 0 instead of first working off the 0.5.
  if (def.snap && target != 0.0f && value * target < 0.0f) value = 0.0f;
  // Opposite keys held together also give target 0 and so use gravity. A speed of 3 over 0.1
  // seconds allows a step of 0.3; a speed of zero or less jumps to the target.
  float speed = target == 0.0f ? def.gravity : def.sensitivity;
  if (speed <= 0.0f) return target;
  return Mathf::MoveTowards(value, target, speed * dt);
}

float InputAxes::Value(const std::string& name) const {
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    Log::Warn("Input axis " + name + " is not set up");
    return 0.0f;
  }
  return it->second.value;
}

float InputAxes::Raw(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second.raw;
}

void InputAxes::Reset() {
  for (auto& [name, axis] : axes_) axis.value = axis.raw = 0.0f;
}

}  // namespace bf
