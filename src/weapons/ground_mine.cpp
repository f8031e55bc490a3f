/*
 * Sets off a mine when something with a damage receiver enters its trigger. Explode runs once per
 * copy: it calls Blast, then the owning device removes the object, while other copies are just
 * hidden. A mine without a NetworkView counts as owned here.
 */
#include "weapons/ground_mine.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_client.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "weapons/damage_reciver2.h"
#include "weapons/weapons_seams.h"

namespace bf {

bool GroundMine::OwnedHere() const {
  NetworkView* view = GetComponent<NetworkView>();
  return !view || view->isMine();
}

void GroundMine::Start() {
  NetworkView* view = GetComponent<NetworkView>();
  // Scene mines and other players' copies keep the parentViewID they have.
  if (!view || view->isSceneView() || !view->isMine()) return;
  IWeaponsMatch* match = WeaponsSeams::Current().match;
  parentViewID = match ? match->OurPlayerViewID() : 0;
}

void GroundMine::OnTriggerEnter(Collider* other) {
  if (exploded_ || !other || !DamageReciver2::Of(other)) return;
  Explode();
}

void GroundMine::DamageInRadius() {
  if (OwnedHere()) ArmGrenade::DamageInRadius();
}

void GroundMine::Explode() {
  if (exploded_) return;
  // Set before the blast, so a call back into Explode during it returns at once.
  exploded_ = true;
  Blast(BulletType::Grenade);
  if (!OwnedHere()) {
    // The owner's removal follows; until then the mine is gone from view here.
    gameObject()->SetActive(false);
    return;
  }
  if (GetComponent<NetworkView>() && Network::inRoom())
    Network::Destroy(gameObject());
  else
    Device::Current().world().Destroy(gameObject());
}

}  // namespace bf
