// The damage-receiver test of PlayerLink::BodyPartOwner, in a unit of its own.
#include "platform/physics/collider.h"
#include "weapons/damage_reciver2.h"

namespace bf {

bool CarriesDamageReceiver(const Collider* collider) { return DamageReciver2::Of(collider) != nullptr; }

}  // namespace bf
