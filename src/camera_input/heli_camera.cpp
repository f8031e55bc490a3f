/*
 * Copies the pose of a target object onto the main camera after each frame's movement. The
 * component is created on demand and starts switched off; Enable frees the camera from its parent
 * and sets the lens, and Disable forgets the target, so SeTarget is needed again for the next
 * flight.
 */
#include "camera_input/heli_camera.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace bf {

HeliCamera* HeliCamera::OfMainCamera() {
  Camera* main = Camera::main();
  if (!main) return nullptr;
  if (auto* existing = main->GetComponent<HeliCamera>()) return existing;
  auto* cam = main->gameObject()->AddComponent<HeliCamera>();
  cam->SetEnabled(false);
  return cam;
}

Transform* HeliCamera::Target() const {
  GameObject* go = target_.get();
  return go ? go->transform() : nullptr;
}

void HeliCamera::SeTarget(Transform* target) {
  target_.Reset(target ? target->gameObject() : nullptr);
  // Takes the pose at once instead of showing a frame from the old place.
  LateUpdate();
}

void HeliCamera::Enable() {
  SetEnabled(true);
  transform()->SetParent(nullptr, true);
  if (Camera* c = GetComponent<Camera>()) {
    c->nearClipPlane = NEAR_CLIP;
    c->fieldOfView = FIELD_OF_VIEW;
  }
}

void HeliCamera::Disable() {
  SetEnabled(false);
  target_.Reset(nullptr);
}

void HeliCamera::LateUpdate() {
  // Without a target the camera stays where it is.
  if (Transform* t = Target()) transform()->SetPositionAndRotation(t->position(), t->rotation());
}

}  // namespace bf
