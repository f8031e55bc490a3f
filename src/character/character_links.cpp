/*
 * Gives access to the current device's own set of character hooks.
 */
#include "character/character_links.h"

#include "platform/core/device.h"

namespace bf {

CharacterHooks& CharacterHooks::Current() { return Device::Current().Get<CharacterHooks>(); }

}  // namespace bf
