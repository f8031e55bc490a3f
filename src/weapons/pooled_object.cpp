/*
 * Hands the whole game object, not just this component, to ObjectPool.
 */
#include "weapons/pooled_object.h"

#include "platform/pool/object_pool.h"

namespace bf {

void PooledObject::OnRecycle() { ObjectPool::Recycle(gameObject()); }

}  // namespace bf
