/*
 * Finds the BlastNews instance that the current device holds.
 */
#include "weapons/blast_news.h"

#include "platform/core/device.h"

namespace bf {

BlastNews& BlastNews::Current() { return Device::Current().Get<BlastNews>(); }

}  // namespace bf
