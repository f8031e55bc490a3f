#include "weapons/sync_shoot_gun.h"

#include "platform/core/transform.h"
#include "weapons/i_shootable.h"

namespace bf {

void SyncShootGun::PushBulletEvent() {
  if (!OwnerIsLocal()) return;
  Transform* pivot = PivotAt(shootType == ShootType::ByQueue ? QueuedPivotIndex() : 0);
  IShootable* relay = shootDelegate();
  if (!pivot || !relay) return;
  SetAmmo(ammo() - 1);
  relay->PushBulletForRPC(pivot->position(), pivot->eulerAngles(), 0);
  ++shootedBulletsCount;
}

}  // namespace bf
