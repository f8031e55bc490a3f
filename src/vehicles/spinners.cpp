/*
 * Turns a spinner about its own axes by its subclass's rate times the frame time; 500 degrees per
 * second over 0.02 seconds gives 10 degrees.
 */
#include "vehicles/spinners.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace bf {

void Spinner::Update() {
  transform()->SetLocalRotation(transform()->localRotation() *
                                Quaternion::Euler(DegreesPerSecond() * Time::deltaTime()));
}

}  // namespace bf
