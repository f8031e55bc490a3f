/*
 * Finds the first hit outside a given object tree; Linecast reduces a segment to a ray with a
 * length and passes it to Raycast.
 */
#include "camera_input/aim_ray.h"

#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace bf {

bool AimRay::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                     const Transform* ignoreRoot, RaycastHit& hit) {
  // Hits are taken in the order delivered, so the result is the nearest one only if RaycastAll
  // sorts by distance. `hit` is left untouched when nothing qualifies.
  for (const RaycastHit& h :
       Physics::RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers)) {
    const Transform* t = h.transform();
    if (ignoreRoot && t && t->IsChildOf(ignoreRoot)) continue;
    hit = h;
    return true;
  }
  return false;
}

bool AimRay::Linecast(Vector3 from, Vector3 to, int layerMask, QueryTriggerInteraction triggers,
                      const Transform* ignoreRoot, RaycastHit& hit) {
  Vector3 d = to - from;
  float length = d.magnitude();
  // Points this close together give no direction, and dividing by the length could divide by zero.
  if (length < 1e-6f) return false;
  return Raycast(Ray{from, d / length}, length, layerMask, triggers, ignoreRoot, hit);
}

}  // namespace bf
