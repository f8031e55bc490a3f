#include "sandbox/pet_follower.h"

#include <cmath>

#include "character/character_motor.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/net/network_view.h"
#include "platform/physics/rigidbody.h"
#include "sandbox/inventory_object.h"
#include "sandbox/player_inventary_manager.h"

namespace bf {

Vector3 PetFollower::StepToward(Vector3 from, Vector3 to) {
  Vector3 flat{to.x - from.x, 0.0f, to.z - from.z};
  float distance = flat.magnitude();
  if (distance <= KEEP_DISTANCE) return {};
  float speed = distance > RUN_DISTANCE ? RUN_SPEED : TROT_SPEED;
  return flat * (speed / distance);
}

// The character this device plays (the pet's device is the one that drives the pet).
CharacterMotor* PetFollower::OurPlayer() const {
  PlayerInventaryManager* hands = PlayerInventaryManager::Ours();
  return hands ? hands->character() : nullptr;
}

void PetFollower::FixedUpdate() {
  auto* view = GetComponent<NetworkView>();
  auto* body = GetComponent<Rigidbody>();
  if (!view || !view->isMine()) return;
  // A pet that comes while our player plays came out of an inventory; one that was there before
  // (a saved world, built as the match scene opens) waits to be carried.
  if (!looked_) adopted_ = OurPlayer() != nullptr;
  looked_ = true;
  bool carried = false;
  if (auto* object = GetComponent<InventoryObject>()) carried = object->isSelected();
  adopted_ = adopted_ || carried;
  if (carried || !adopted_ || !body || body->isKinematic()) return;
  CharacterMotor* player = OurPlayer();
  if (!player || !player->IsAlive() || player->isPaused) return;
  Vector3 velocity = body->velocity();
  if (std::abs(velocity.y) > AIRBORNE_SPEED) return;  // thrown: it lands first
  Vector3 at = transform()->position(), target = player->transform()->position();
  Vector3 flat{target.x - at.x, 0.0f, target.z - at.z};
  if (flat.magnitude() > LOST_DISTANCE) {
    body->MovePosition(target - player->transform()->forward() * KEEP_DISTANCE + Vector3::up() * 0.5f);
    body->SetVelocity({});
    return;
  }
  Vector3 step = StepToward(at, target);
  body->SetVelocity({step.x, velocity.y, step.z});
  FaceAlong(step.magnitude() > 0 ? step : flat, Time::fixedDeltaTime());
}

// Turns about the vertical only, so a pet that rolled over stands up again.
void PetFollower::FaceAlong(Vector3 flatDirection, float dt) {
  auto* body = GetComponent<Rigidbody>();
  if (flatDirection.magnitude() < 0.01f) return;
  float want = std::atan2(flatDirection.x, flatDirection.z) * Mathf::Rad2Deg;
  float have = transform()->rotation().eulerAngles().y;
  float turned = Mathf::MoveTowardsAngle(have, want, TURN_DEGREES_PER_SECOND * dt);
  body->MoveRotation(Quaternion::Euler(0.0f, turned, 0.0f));
  body->SetAngularVelocity({});
}

}  // namespace bf
