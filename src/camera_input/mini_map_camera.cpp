/*
 * Hangs a second camera above a target and draws its view into a small rectangle of the screen.
 * Create builds it switched off; ShowFor finds it, hands it a height and a target, and switches it
 * on or off. LateUpdate then repeats Follow, so the picture moves with the target.
 */
#include "camera_input/mini_map_camera.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace bf {

namespace {
// On the right, between the top bar and the engine buttons; square on a 16:9 screen.
constexpr Rect VIEWPORT{0.805f, 0.5f, 0.18f, 0.32f};
constexpr Color FRAME = Color::FromRGB(0x2B3A55);
}  // namespace

void MiniMapCamera::SetTarget(Transform* t) {
  target_.Reset(t ? t->gameObject() : nullptr);
  Follow();
}

Transform* MiniMapCamera::target() const {
  GameObject* go = target_.get();
  return go ? go->transform() : nullptr;
}

void MiniMapCamera::Follow() {
  Transform* t = target();
  if (!t) return;
  Vector3 at = t->position();
  transform()->SetPosition(at + Vector3{0, height, 0});
  // Looking straight down, the target's heading up the picture.
  Vector3 heading = t->forward();
  heading.y = 0;
  // A target pointing straight up or down leaves no flat heading to normalize, so world forward
  // becomes the top of the picture.
  if (heading.sqrMagnitude() < 1e-6f) heading = Vector3::forward();
  transform()->SetRotation(Quaternion::LookRotation(Vector3::down(), heading.normalized()));
}

void MiniMapCamera::LateUpdate() { Follow(); }

MiniMapCamera* MiniMapCamera::Create() {
  GameObject* go = GameObject::Create(OBJECT_NAME);
  auto* cam = go->AddComponent<Camera>();
  cam->rect = VIEWPORT;
  cam->depth = 5;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = FRAME;
  cam->fieldOfView = 60;
  cam->farClipPlane = 400;
  auto* mini = go->AddComponent<MiniMapCamera>();
  go->SetActive(false);
  return mini;
}

MiniMapCamera* MiniMapCamera::Find() {
  // The true asks for inactive objects too; Create leaves the camera switched off, so ShowFor
  // depends on it.
  for (MiniMapCamera* m : Device::Current().world().FindObjectsOfType<MiniMapCamera>(true)) return m;
  return nullptr;
}

void MiniMapCamera::ShowFor(Transform* t, float h) {
  MiniMapCamera* mini = Find();
  if (!mini) return;
  // Height goes first, because SetTarget places the camera at once.
  mini->height = h;
  mini->SetTarget(t);
  mini->gameObject()->SetActive(t != nullptr);
}

}  // namespace bf
