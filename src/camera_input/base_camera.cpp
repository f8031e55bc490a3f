/*
 * Enabling a camera by default just switches its component on.
 */
#include "camera_input/base_camera.h"

namespace bf {

void BaseCamera::Enable() { SetEnabled(true); }

}  // namespace bf
