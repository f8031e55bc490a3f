#include "weapons/blast_damage.h"

#include <map>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "weapons/damage_reciver2.h"

namespace bf {

namespace {

// What a receiving collider belongs to: the nearest object at or above it that owns hit
// points or is networked (a character's root for its hit boxes), else its own object.
const Object* TargetOf(const Collider& c) {
  for (Transform* t = c.transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (go->GetComponent<IDestroyable>() || go->GetComponent<NetworkView>()) return go;
  }
  return c.gameObject();
}

float DistanceTo(const Collider& c, Vector3 point) {
  Bounds b = c.bounds();
  Vector3 nearest = Vector3::Min(Vector3::Max(point, b.min()), b.max());
  return Vector3::Distance(nearest, point);
}

struct Nearest {
  Ref<Collider> collider;
  float distance = 0;
};

}  // namespace

int BlastDamage::Apply() const {
  std::map<const Object*, Nearest> targets;
  std::vector<const Object*> order;  // first met first hurt, so runs repeat exactly
  for (Collider* c : Physics::OverlapSphere(center, radius)) {
    if (!c || !DamageReciver2::Of(c) || (spare && spare(*c))) continue;
    const Object* target = TargetOf(*c);
    float d = DistanceTo(*c, center);
    auto [it, added] = targets.try_emplace(target, Nearest{Ref<Collider>(c), d});
    if (added)
      order.push_back(target);
    else if (d < it->second.distance)
      it->second = {Ref<Collider>(c), d};
  }
  int hurt = 0;
  for (const Object* target : order) {
    // An earlier hit may have removed the collider (a prop that blew up).
    Collider* c = targets[target].collider.get();
    if (!c) continue;
    if (IDamageReciver* receiver = DamageReciver2::Of(c)) {
      receiver->Damage(damage, fromWhom);
      ++hurt;
    }
  }
  return hurt;
}

}  // namespace bf
