#include "weapons/burning_ground.h"

#include "platform/core/game_object.h"
#include "weapons/blast_damage.h"

namespace bf {

void BurningGround::Ignite(int fromWhom) {
  fromWhom_ = fromWhom;
  if (burning_) return;
  burning_ = true;
  StartSequence(Burn());
}

Sequence BurningGround::Burn() {
  // Ends when the effect is recycled (disabling ends the sequence).
  while (burning_) {
    co_await WaitSeconds{tick};
    BlastDamage{transform()->position(), radius, damagePerTick, fromWhom_, nullptr}.Apply();
  }
}

}  // namespace bf
