/*
 * Gives access to the statistics events held by the current device.
 */
#include "ui/hud_seams.h"

#include "platform/core/device.h"

namespace bf {

StatisticsEvents& StatisticsEvents::Current() { return Device::Current().Get<StatisticsEvents>(); }

}  // namespace bf
