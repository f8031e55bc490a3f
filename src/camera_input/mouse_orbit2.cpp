/*
 * Turns mouse movement into a yaw, a pitch and a distance, and places its own object on that
 * sphere round the target. Start takes the angles from the object's present rotation; LateUpdate
 * feeds the input axes to Orbit, which does nothing without a target.
 */
#include "camera_input/mouse_orbit2.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bf {

void MouseOrbit2::SetTarget(Transform* t) { target_.Reset(t ? t->gameObject() : nullptr); }

Transform* MouseOrbit2::target() const {
  GameObject* go = target_.get();
  return go ? go->transform() : nullptr;
}

void MouseOrbit2::Start() {
  Vector3 angles = transform()->eulerAngles();
  // The fields follow the mouse axes, so they cross over: x holds the turn about the vertical
  // axis, y the tilt.
  x = angles.y;
  y = angles.x;
  // The orbit turns the object: its body must not turn it too.
  if (auto* rb = GetComponent<Rigidbody>()) rb->SetConstraints(rb->constraints() | FreezeRotation);
}

float MouseOrbit2::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void MouseOrbit2::LateUpdate() {
  Orbit(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"), Input::GetAxis("Mouse ScrollWheel"));
}

void MouseOrbit2::Orbit(float mouseX, float mouseY, float wheel) {
  Transform* t = target();
  if (!t) return;
  // Yaw speed grows with distance: at the defaults, a mouseX of 1 turns 1 * 120 * 5 * 0.02 = 12
  // degrees, while the same mouseY tilts 2.4.
  x += mouseX * xSpeed * distance * 0.02f;
  y -= mouseY * ySpeed * 0.02f;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  Quaternion rotation = Quaternion::Euler(y, x, 0);
  distance = std::clamp(distance - wheel * 5, distanceMin, distanceMax);
  Vector3 wanted = t->position() + rotation * Vector3{0, 0, -distance};
  RaycastHit hit;
  // A wall in between: the camera comes to this side of it.
  if (Physics::Linecast(t->position(), wanted, hit, Physics::DefaultRaycastLayers,
                        QueryTriggerInteraction::Ignore))
    distance = std::max(distanceMin, hit.distance - WALL_GAP);
  // The position is worked out again because a wall may have shortened distance: a hit at 3 gives
  // 2.8.
  transform()->SetRotation(rotation);
  transform()->SetPosition(t->position() + rotation * Vector3{0, 0, -distance});
}

}  // namespace bf
