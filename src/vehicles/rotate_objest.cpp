/*
 * Adds one frame's turn, angles times the frame time, on the right of the local rotation, which
 * makes it a turn about the object's own axes.
 */
#include "vehicles/rotate_objest.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bf {

void RotateObjest::Update() {
  float dt = Time::deltaTime();
  transform()->SetLocalRotation(transform()->localRotation() * Quaternion::Euler(angles * dt));
}

}  // namespace bf
