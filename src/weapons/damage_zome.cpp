/*
 * Keeps a list of receivers inside the trigger and hurts each on its own timer. Enter and exit
 * events maintain the list, and FixedUpdate deals the damage from it. Both events first purge
 * entries whose receiver is gone, so the comparisons after that can dereference the rest.
 */
#include "weapons/damage_zome.h"

#include <algorithm>

#include "content/map_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "weapons/damage_reciver2.h"

namespace bf {

void DamageZome::Awake() {
  if (auto* placed = GetComponent<content::PlacedValues>()) {
    damagePeriod = placed->Get("damagePeriod", damagePeriod);
    damageVal = placed->Get("damageVal", damageVal);
  }
}

DamageReciver2* DamageZome::OwnReceiver(Collider* other) {
  if (!other) return nullptr;
  auto* receiver = other->gameObject()->GetComponent<DamageReciver2>();
  NetworkView* view = other->gameObject()->GetComponentInParent<NetworkView>();
  return receiver && view && view->isMine() ? receiver : nullptr;
}

void DamageZome::DropVanished() {
  std::erase_if(targets, [](const TrgTarget& t) { return !t.damageReciver; });
}

void DamageZome::OnTriggerEnter(Collider* other) {
  DropVanished();
  DamageReciver2* receiver = OwnReceiver(other);
  if (!receiver) return;
  // A character's body and head are one target.
  NetworkView* view = receiver->gameObject()->GetComponentInParent<NetworkView>();
  for (const TrgTarget& t : targets)
    if (t.damageReciver->gameObject()->GetComponentInParent<NetworkView>() == view) return;
  // The old timestamp makes the first hit land at the next physics step: at time 0 with a period
  // of 1, 0 - (-10) = 10 passes the check.
  targets.push_back({-10, Ref<DamageReciver2>(receiver)});
}

void DamageZome::OnTriggerExit(Collider* other) {
  DropVanished();
  DamageReciver2* receiver = OwnReceiver(other);
  if (!receiver) return;
  std::erase_if(targets, [receiver](const TrgTarget& t) { return t.damageReciver.get() == receiver; });
}

void DamageZome::FixedUpdate() {
  float now = Time::time();
  for (size_t i = 0; i < targets.size(); ++i) {
    TrgTarget& t = targets[i];
    DamageReciver2* receiver = t.damageReciver.get();
    if (!receiver || now - t.lastDmgTime <= damagePeriod) continue;
    // Stamped before the call, and the entry is not touched after it, so the list may change while
    // Damage runs.
    t.lastDmgTime = now;
    receiver->Damage(damageVal, 0);
  }
}

}  // namespace bf
