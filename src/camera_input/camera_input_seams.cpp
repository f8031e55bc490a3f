/*
 * Keeps one set of seams per device and answers aim queries from its window, or with the screen's
 * middle when that is null.
 */
#include "camera_input/camera_input_seams.h"

#include "platform/core/device.h"
#include "platform/input/screen.h"

namespace bf {

CameraInputSeams& CameraInputSeams::Current() { return Device::Current().Get<CameraInputSeams>(); }

Vector2 CameraInputSeams::AimScreenPosition() {
  if (ICameraWindow* w = Current().gameWindow) return w->AimScreenPosition();
  return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

}  // namespace bf
