/*
 * The links live in the current device, so devices do not share them.
 */
#include "weapons/weapons_seams.h"

#include "platform/core/device.h"

namespace bf {

WeaponsSeams& WeaponsSeams::Current() { return Device::Current().Get<WeaponsSeams>(); }

}  // namespace bf
