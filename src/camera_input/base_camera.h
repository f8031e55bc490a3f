// Base of every camera component on the main camera (first- and third-person, vehicle and
// killer views): exactly one of them drives the camera at a time, switched by Enable/Disable.
#pragma once

#include "platform/core/component.h"

namespace bf {

class Transform;

class BaseCamera : public Component {
 public:
  // Switches the component on.
  virtual void Enable();
  virtual void Disable() {}
  virtual void SetTarget(Transform* /*target*/) {}
  virtual void EnterSniperMode() {}
};

}  // namespace bf
