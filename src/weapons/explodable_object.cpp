/*
 * Counts a prop's hit points on the owner's device and spreads the explosion by RPC. A hit
 * elsewhere is sent out as DamageExplodableR, the owner subtracts it in DamageHere, and the hit
 * that empties the count sends Explode to all. A null view_ means a local prop, which takes the
 * same path without the network.
 */
#include "weapons/explodable_object.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "weapons/blast_news.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {

void ExplodableObject::Awake() {
  view_ = GetComponent<NetworkView>();
  if (!view_) return;
  if (view_->viewID() == 0) {
    // Placed without a network identity (a test stand, a preview): it lives on this device only.
    view_ = nullptr;
    return;
  }
  // Hits from any device; the owner's device counts them.
  view_->RegisterRPC("DamageExplodableR", this, [this](float val, int, const NetMessageInfo&) {
    if (view_->isMine()) DamageHere(val);
  });
  view_->RegisterRPC("Explode", this, [this](const NetMessageInfo& info) {
    if (FromOwner(info)) Explode();
  });
}

bool ExplodableObject::FromOwner(const NetMessageInfo& info) const {
  // Outside a room the sender is not compared; inside one, a blast sent by another actor is logged
  // and ignored.
  if (!Network::inRoom() || info.sender.actorNumber == view_->owner().actorNumber) return true;
  Log::Warn("actor " + std::to_string(info.sender.actorNumber) + " may not blow up " + gameObject()->name());
  return false;
}

void ExplodableObject::ApplyDamage(float val, int fromWhom) {
  // Written as a negation so that NaN is turned away along with zero and negative values.
  if (_hp <= 0 || !(val > 0)) return;
  if (!view_) {
    DamageHere(val);
  } else if (view_->isMine()) {
    DamageHere(val);
  } else {
    view_->RPC("DamageExplodableR", RpcTarget::Others, val, fromWhom);
  }
}

void ExplodableObject::DamageHere(float val) {
  if (_hp <= 0) return;
  // From 40, hits of 15 leave 25 and 10; the third gives -5 and sets off the blast.
  _hp -= val;
  if (_hp > 0) return;
  if (view_)
    view_->RPC("Explode", RpcTarget::All);
  else
    Explode();
}

void ExplodableObject::Explode() {
  exploded_ = true;
  // Copies that never counted the hits still hold points here; zero makes ApplyDamage ignore later
  // hits on them too.
  _hp = 0;
  Vector3 at = transform()->position();
  if (WeaponsPoolManager* pools = WeaponsPoolManager::instance())
    pools->ShowCarExplosion(at, transform()->rotation());
  BlastNews::Tell(at, BLAST_NEWS_RADIUS);
  // What is left is blown away at once; the empty object goes two seconds later.
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
  for (Transform* child : transform()->children()) child->gameObject()->SetActive(false);
  Invoke("Destroy", REMOVE_DELAY, [this] { Destroy(); });
}

void ExplodableObject::Destroy() {
  if (!view_) {
    Device::Current().world().Destroy(gameObject());
  } else if (view_->isMine()) {
    Network::Destroy(gameObject());
  }
}

}  // namespace bf
