/*
 * Start asks DeviceProfile for the device's class once, and Optimize then destroys the whole
 * object, strips its shadows or leaves it as it is.
 */
#include "services/content_optimizer.h"

#include "platform/core/game_object.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_renderer.h"
#include "services/device_profile.h"

namespace bf {

void ContentOptimizer::Start() { Optimize(DeviceProfile::isWeakDevice()); }

void ContentOptimizer::Optimize(bool weakDevice) {
  if (!weakDevice) {
    if (DestroyIfStrongDevice) gameObject()->world()->Destroy(gameObject());
    return;
  }
  // Destruction is decided first and returns, since changing shadows on an object about to go
  // would be wasted.
  if (DestroyIfWeakDevice) {
    gameObject()->world()->Destroy(gameObject());
    return;
  }
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) r->castShadows = false;
  for (BlobShadow* s : gameObject()->GetComponentsInChildren<BlobShadow>(true)) s->SetEnabled(false);
}

}  // namespace bf
