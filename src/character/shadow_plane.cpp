/*
 * Lays the shadow on the surface under the object each frame, or hides it when the quality
 * settings or a missed line rule it out.
 */
#include "character/shadow_plane.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_quality.h"

namespace bf {

void ShadowPlane::Start() { shadowPlane = GetComponent<MeshRenderer>(); }

void ShadowPlane::LateUpdate() {
  if (!shadowPlane) return;
  if (!RenderQuality::Current().settings().blobShadows) {  // a low-quality or unseen device
    shadowPlane->SetEnabled(false);
    return;
  }
  Vector3 at = transform()->position();
  RaycastHit hit;
  // Starting slightly above the object lets ground level with its origin still be hit.
  bool ground = Physics::Linecast(at + Vector3::up() * RAY_START_ABOVE, at - Vector3::up() * RAY_LENGTH_BELOW,
                                  hit, shadowPlaneLayers, QueryTriggerInteraction::Ignore);
  shadowPlane->SetEnabled(ground);
  // Lifted along the surface normal, so it clears slopes too and does not flicker against the
  // ground.
  if (ground) shadowPlane->transform()->SetPosition(hit.point + hit.normal * LIFT_ABOVE_GROUND);
}

}  // namespace bf
