/*
 * Sets the object's active state once, at Start; a weak device deactivates it without destroying
 * it.
 */
#include "services/disable_on_weak.h"

#include "platform/core/game_object.h"
#include "services/device_profile.h"

namespace bf {

void DisableOnWeak::Start() { gameObject()->SetActive(!DeviceProfile::isWeakDevice()); }

}  // namespace bf
