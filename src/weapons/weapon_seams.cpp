/*
 * Fetches the WeaponsLinks that belongs to the current device.
 */
#include "weapons/weapon_seams.h"

#include "platform/core/device.h"

namespace bf {

WeaponsLinks& WeaponsLinks::Current() { return Device::Current().Get<WeaponsLinks>(); }

}  // namespace bf
