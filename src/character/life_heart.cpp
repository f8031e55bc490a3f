/*
 * Animates the pickup's scale frame by frame with a coroutine.
 */
#include "character/life_heart.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace bf {

void LifeHeart::Start() {
  // Saved before the scale is zeroed, as GrowCRT needs it.
  fullScale_ = transform()->localScale();
  transform()->SetLocalScale(Vector3::zero());
  StartSequence(GrowCRT());
}

Sequence LifeHeart::GrowCRT() {
  float elapsed = 0;
  while (elapsed < GROW_TIME) {
    co_await WaitFrame{};
    elapsed += Time::deltaTime();
    // Clamped because the last frame overshoots: 2.03 / 2 becomes 1.
    transform()->SetLocalScale(fullScale_ * Mathf::Clamp01(elapsed / GROW_TIME));
  }
}

}  // namespace bf
