// Desktop keys for the local character: W A S D (and the arrows) set the movement input and
// the space bar jumps. Acts only on the owner's device, only in a window, and only while a key
// of its own is held or was just released, so other controls can drive the character too.
#pragma once

#include "platform/core/component.h"

namespace bf {

class CharacterMotor;

class KeyboardMoveInput : public Component {
 public:
  void Awake() override;
  void Update() override;

 private:
  CharacterMotor* motor_ = nullptr;
  bool driving_ = false;
};

}  // namespace bf
