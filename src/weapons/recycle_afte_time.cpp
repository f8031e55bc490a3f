#include "weapons/recycle_afte_time.h"

#include "platform/pool/object_pool.h"

namespace bf {

// Counted from every appearance, so a pooled decal goes back again after each reuse.
void RecycleAfteTime::OnEnable() { StartSequence(RecycleLater()); }

Sequence RecycleAfteTime::RecycleLater() {
  co_await WaitSeconds{time};
  ObjectPool::Recycle(gameObject());
}

}  // namespace bf
