#include "weapons/grenade_bullet.h"

#include "platform/physics/rigidbody.h"

namespace bf {

void GrenadeBullet::OnSpawn() {
  BaseBulletScript::OnSpawn();
  // Launched at the first physics step, once the weapon has added its spread.
  launchPending_ = true;
}

void GrenadeBullet::FixedUpdate() {
  if (!launchPending_) return;
  launchPending_ = false;
  Launch();
}

void GrenadeBullet::Launch() {
  Transform* t = transform();
  t->Rotate(t->right(), LIFT_DEGREES, Space::World);
  if (Rigidbody* rb = GetComponent<Rigidbody>()) {
    rb->SetVelocity(t->forward() * speed);
    rb->AddRelativeTorque({9.5f, 0, 0}, ForceMode::Impulse);
  }
}

void GrenadeBullet::OnCollisionEnter(const Collision&) { Explode(); }

}  // namespace bf
