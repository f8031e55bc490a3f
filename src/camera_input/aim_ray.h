// Ray and line checks of the cameras that look past the local character: the first hit that is
// not part of the character's own object tree (the view starts inside or beside its body).
#pragma once

#include "platform/physics/physics.h"
#include "platform/render/geometry.h"

namespace bf {

class Transform;

struct AimRay {
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                      const Transform* ignoreRoot, RaycastHit& hit);
  static bool Linecast(Vector3 from, Vector3 to, int layerMask, QueryTriggerInteraction triggers,
                       const Transform* ignoreRoot, RaycastHit& hit);
};

}  // namespace bf
