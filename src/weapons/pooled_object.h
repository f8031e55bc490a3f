// Base of objects handed out by the projectile and effect pools: told when spawned, and
// returns itself to its pool when done.
#pragma once

#include "platform/core/component.h"

namespace bf {

class PooledObject : public Component {
 public:
  // Called by the pool manager once the spawned object is placed and told its owner.
  virtual void OnSpawn() {}
  // Back to the pool: the object is deactivated, which ends its sequences.
  virtual void OnRecycle();
};

}  // namespace bf
