/*
 * Turns and places the wheels of a car driven on another device, from the `speed` and `steer`
 * values last streamed. Update does nothing for our own car.
 */
#include "vehicles/car_clone_assist.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "vehicles/car_controller.h"

namespace bf {

// Takes the root of the size and puts the sign back: 25 gives 5, -25 gives -5.
float CarCloneAssist::StreamedSpeed() const { return std::copysign(std::sqrt(std::abs(speed)), speed); }

void CarCloneAssist::Update() {
  if (!car || car->IsMine()) return;
  // A radius near zero would make the spin explode, so 0.35 stands in.
  float radius = wheelRadius > 0.05f ? wheelRadius : 0.35f;
  // Wrapped at 360 so the angle stays small and precise on long drives.
  spin_ = std::fmod(spin_ + StreamedSpeed() / radius * Mathf::Rad2Deg * Time::deltaTime(), 360.0f);
  for (Transform* w : FrontWheelBodyes)
    if (w) w->SetLocalRotation(Quaternion::Euler(spin_, steer * STEER_DEGREES, 0));
  for (Transform* w : BackWheelBodies)
    if (w) w->SetLocalRotation(Quaternion::Euler(spin_, 0, 0));
}

void CarCloneAssist::OnPhysicsToggle(bool enabledPhysics) {
  auto place = [&](Transform* w) {
    if (!w) return;
    if (enabledPhysics || !wheelPivot || !car) {
      w->SetLocalPosition(Vector3::zero());
      return;
    }
    // At rest height: the mount's point at the pivot's height in the car's frame.
    Transform* root = car->transform();
    Vector3 local = root->InverseTransformPoint(w->position());
    // Only the height changes, measured in the car's frame so that it holds on slopes.
    local.y = root->InverseTransformPoint(wheelPivot->position()).y;
    w->SetPosition(root->TransformPoint(local));
  };
  for (Transform* w : FrontWheelBodyes) place(w);
  for (Transform* w : BackWheelBodies) place(w);
}

}  // namespace bf
