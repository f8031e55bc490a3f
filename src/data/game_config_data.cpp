/*
 * Returns the current device's match and player configurations, so switching the current device
 * switches both.
 */
#include "data/game_config_data.h"

#include "platform/core/device.h"

namespace bf {

GameConfigData& GameConfigData::Current() { return Device::Current().Get<GameConfigData>(); }

PlayerConfigData& PlayerConfigData::Current() { return Device::Current().Get<PlayerConfigData>(); }

}  // namespace bf
