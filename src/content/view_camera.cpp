#include "content/view_camera.h"

#include "platform/core/device.h"

namespace bf::content {

GameObject* FindOrCreateViewCamera() {
  if (GameObject* cam = Device::Current().world().Find(VIEW_CAMERA_NAME)) return cam;
  GameObject* cam = GameObject::Create(VIEW_CAMERA_NAME);
  cam->SetTag("MainCamera");
  return cam;
}

void PlaceViewCamera(Vector3 position, Vector3 lookAt, float /*fieldOfView*/) {
  GameObject* cam = FindOrCreateViewCamera();
  cam->transform()->SetPosition(position);
  cam->transform()->LookAt(lookAt);
}

void ApplyLook(const MapLook& /*look*/) {}

}  // namespace bf::content
