/*
 * Looks up the current device's links and asks the registered window for the aim point, using the
 * screen's middle when none is registered.
 */
#include "camera_input/camera_input_links.h"

#include "platform/core/device.h"
#include "platform/input/screen.h"

namespace bf {

CameraInputLinks& CameraInputLinks::Current() { return Device::Current().Get<CameraInputLinks>(); }

Vector2 CameraInputLinks::AimScreenPosition() {
  if (ICameraWindow* w = Current().gameWindow) return w->AimScreenPosition();
  return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

}  // namespace bf
