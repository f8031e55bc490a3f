/*
 * Scales an object down along a curve on each enable, starting from the size it had on Awake.
 */
#include "weapons/explosion.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/pool/object_pool.h"

namespace bf {

void Explosion::OnEnable() { StartSequence(Shrink()); }

Sequence Explosion::Shrink() {
  Transform* t = transform();
  t->SetLocalScale(fullScale_);
  for (float elapsed = 0; elapsed < duration; elapsed += Time::deltaTime()) {
    t->SetLocalScale(fullScale_ * (1 - animationCurve.Evaluate(elapsed / duration)));
    co_await WaitFrame{};
  }
  // The loop ends without evaluating the curve at 1, so the final scale is set here.
  t->SetLocalScale(fullScale_ * (1 - animationCurve.Evaluate(1)));
  if (recycleAtEnd) ObjectPool::Recycle(gameObject());
}

}  // namespace bf
