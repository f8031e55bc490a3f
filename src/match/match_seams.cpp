/*
 * Looks the seams up in the current device's store, so devices share no window pointer.
 */
#include "match/match_seams.h"

#include "platform/core/device.h"

namespace bf {

MatchSeams& MatchSeams::Current() { return Device::Current().Get<MatchSeams>(); }

}  // namespace bf
