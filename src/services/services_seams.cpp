/*
 * Finds the links through the current device, so each device has its own.
 */
#include "services/services_seams.h"

#include "platform/core/device.h"

namespace bf {

ServicesSeams& ServicesSeams::Current() { return Device::Current().Get<ServicesSeams>(); }

}  // namespace bf
