/*
 * Flies an object forward frame by frame, then spawns the explosion if one is named and recycles
 * the object.
 */
#include "weapons/bullet.h"

#include "platform/core/time.h"
#include "platform/pool/object_pool.h"

namespace bf {

void Bullet::OnEnable() { StartSequence(Fly()); }

void Bullet::OnDisable() { StopAllSequences(); }

Sequence Bullet::Fly() {
  float travelled = 0;
  // Steps are whole, so the range can be overshot: 20 covered at 6 a frame ends at 24.
  while (travelled < shootDistance) {
    float step = shootSpeed * Time::deltaTime();
    travelled += step;
    transform()->SetPosition(transform()->position() + transform()->forward() * step);
    co_await WaitFrame{};
  }
  if (!explosionTemplate.empty())
    ObjectPool::Spawn(explosionTemplate, transform()->position(), transform()->rotation());
  ObjectPool::Recycle(gameObject());
}

}  // namespace bf
