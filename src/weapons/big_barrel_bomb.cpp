/*
 * The fuse runs from Start, not from Throw, and Explode adds the sandbox announcement to the
 * shared Blast.
 */
#include "weapons/big_barrel_bomb.h"

#include "platform/core/game_object.h"
#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "weapons/blast_news.h"

namespace bf {

void BigBarrelBomb::Start() {
  transform()->SetRotation(Quaternion::identity());
  Invoke("Explode", FUSE, [this] { Explode(); });
}

void BigBarrelBomb::Throw(float, float) {
  // The base Throw is not called, so there are no beeps, no spin and no second fuse.
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetVelocity(transform()->forward() * PUSH_SPEED);
}

void BigBarrelBomb::Explode() {
  if (!gameObject()->activeInHierarchy()) return;
  Blast(BulletType::Grenade);
  // In a room only the master client announces the blast; outside a room this device does.
  if (Network::isMasterClient() || !Network::inRoom())
    BlastNews::Current().SandboxBlasted.Invoke(transform()->position(), damageRadius);
  OnRecycle();
}

}  // namespace bf
