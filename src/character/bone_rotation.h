// Holds one bone at a fixed rotation after the animation has posed it (local or world angles);
// switched off while the character is dead. SpineRotation marks the spine on character
// templates: it is switched on and off with the character's life and does nothing itself.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class BoneRotation : public Component {
 public:
  Transform* bone = nullptr;
  Vector3 wantedRotation;  // degrees
  bool isLocal = false;

  void LateUpdate() override;
};

class SpineRotation : public Component {};

}  // namespace bf
