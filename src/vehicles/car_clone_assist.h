// The look of a car on devices that do not drive it: wheels that steer and spin with the
// streamed steering and speed, and sit at their resting height while the wheel physics is off.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace bf {

class CarController;
class Transform;

class CarCloneAssist : public Component {
 public:
  static constexpr float STEER_DEGREES = 32.0f;

  float speed = 0;  // the last streamed value: squared speed, negative when braking or reversing
  float steer = 0;  // the last streamed steering input
  std::vector<Transform*> FrontWheelBodyes, BackWheelBodies;
  Transform* wheelPivot = nullptr;  // reference height of the wheel centres
  CarController* car = nullptr;
  float wheelRadius = 0.35f;

  // Speed in units/s told by the streamed value.
  float StreamedSpeed() const;
  void OnPhysicsToggle(bool enabledPhysics);

  void Update() override;

 private:
  float spin_ = 0;  // degrees the wheels have turned
};

}  // namespace bf
