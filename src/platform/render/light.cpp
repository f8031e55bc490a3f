/*
 * Fetches the look settings from whichever device is current.
 */
#include "platform/render/light.h"

namespace bf {

RenderSettings& RenderSettings::current() { return Device::Current().Get<RenderSettings>(); }

}  // namespace bf
