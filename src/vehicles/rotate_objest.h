// Turns its object at a set angular speed about its own axes while switched on: rotors and
// propellers that spin while someone flies or drives.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class RotateObjest : public Component {
 public:
  Vector3 angles;  // degrees per second about the object's own x, y and z

  void SetSpeed(Vector3 speeds) { angles = speeds; }
  void StartRotating() { SetEnabled(true); }
  void Stop() { SetEnabled(false); }

  void Update() override;
};

}  // namespace bf
