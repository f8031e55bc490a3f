// A mouse-driven orbit view: the mouse turns the camera round its target and the wheel pulls it
// nearer or farther; a wall between the target and the camera brings the camera in front of it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class Rigidbody;
class Transform;

class MouseOrbit2 : public Component {
 public:
  static constexpr float WALL_GAP = 0.2f;

  float distance = 5;
  float xSpeed = 120;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float distanceMin = 0.5f;
  float distanceMax = 15;
  float x = 0, y = 0;  // current yaw and pitch

  void SetTarget(Transform* target);
  Transform* target() const;
  // One step with these mouse axes and wheel.
  void Orbit(float mouseX, float mouseY, float wheel);
  // Wraps once into -360..360 and clamps.
  static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void LateUpdate() override;

 private:
  Ref<GameObject> target_;
};

}  // namespace bf
