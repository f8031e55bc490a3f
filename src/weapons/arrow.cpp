/*
 * The per-frame sweep and the trigger callback both lead to Meet, which deals damage on the
 * original copy and ends the flight. Both skip the archer's colliders, and Meet ignores an arrow
 * that is already inactive.
 */
#include "weapons/arrow.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "weapons/damage_reciver2.h"

namespace bf {

bool Arrow::IsArchers(const Collider& c) const {
  NetworkView* view = c.gameObject()->GetComponentInParent<NetworkView>();
  // With parentViewID 0 no archer is known, so nothing is exempt.
  return view && parentViewID != 0 && view->viewID() == parentViewID;
}

void Arrow::UpdatePosition() {
  Transform* t = transform();
  Vector3 from = t->position();
  // At speed 50 and a 0.02 s frame the sweep covers 1 unit.
  Vector3 to = from + t->forward() * (speed * Time::deltaTime());
  for (const RaycastHit& hit : Physics::RaycastAll(from, t->forward(), Vector3::Distance(from, to),
                                                   targetLayers, QueryTriggerInteraction::Collide)) {
    if (!hit.collider || hit.collider->gameObject() == gameObject() || IsArchers(*hit.collider)) continue;
    // Placed at the hit before Meet, so the arrow does not end at its start-of-frame position.
    t->SetPosition(hit.point);
    Meet(*hit.collider);
    return;
  }
  t->SetPosition(to);
}

void Arrow::OnTriggerEnter(Collider* other) {
  if (other && !IsArchers(*other)) Meet(*other);
}

void Arrow::Meet(Collider& other) {
  if (!gameObject()->activeInHierarchy()) return;  // already ended this step
  if (isOriginal)
    if (IDamageReciver* receiver = DamageReciver2::Of(&other)) receiver->Damage(damage, parentViewID);
  ShowBulletBoom();
}

}  // namespace bf
