/*
 * Fetches the match state from the current device, not a global.
 */
#include "data/match_state.h"

#include "platform/core/device.h"

namespace bf {

MatchState& MatchState::Current() { return Device::Current().Get<MatchState>(); }

}  // namespace bf
