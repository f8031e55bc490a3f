/*
 * Puts a DamageReciver2 on the given object through a plain function.
 */
#include "platform/core/game_object.h"
#include "weapons/damage_reciver2.h"

namespace bf::test {

void AddBodyPartReceiver(GameObject& go) { go.AddComponent<DamageReciver2>(); }

}  // namespace bf::test
