/*
 * Gives a scene a camera and a sun, and copies a map's look into the shared render settings. Both
 * objects are looked up by name in the current world and created only when absent, so repeated
 * calls adjust the same ones.
 */
#include "content/view_camera.h"

#include "platform/core/device.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"

namespace bf::content {

namespace {
constexpr const char* SUN_NAME = "Sun";
}

GameObject* FindOrCreateViewCamera() {
  if (GameObject* cam = Device::Current().world().Find(VIEW_CAMERA_NAME)) return cam;
  GameObject* cam = GameObject::Create(VIEW_CAMERA_NAME);
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  return cam;
}

void PlaceViewCamera(Vector3 position, Vector3 lookAt, float fieldOfView) {
  GameObject* go = FindOrCreateViewCamera();
  go->transform()->SetPosition(position);
  go->transform()->LookAt(lookAt);
  Camera* cam = go->GetComponent<Camera>();
  // An object that already bears the name may have no Camera, so one is added on demand.
  if (!cam) cam = go->AddComponent<Camera>();
  cam->fieldOfView = fieldOfView;
  cam->farClipPlane = 600.0f;
}

void ApplyLook(const MapLook& look) {
  RenderSettings& rs = RenderSettings::current();
  rs.skyTopColor = look.sky;
  rs.skyHorizonColor = look.horizon;
  rs.ambientSkyColor = look.ambient;
  rs.ambientGroundColor = look.ground;
  rs.fogColor = look.horizon;
  rs.fog = true;
  // A thicker fog pulls the fog in: density 0.02 starts it 25 units away.
  float density = std::max(look.fogDensity, 0.002f);
  // The floor of 0.002 keeps both divisions finite: a density of 0 gives fog from 250 to 1250
  // units, and 0.02 gives 25 to 125.
  rs.fogStartDistance = 0.5f / density;
  rs.fogEndDistance = 2.5f / density;
  GameObject* sun = Device::Current().world().Find(SUN_NAME);
  if (!sun) {
    sun = GameObject::Create(SUN_NAME);
    sun->AddComponent<Light>();
  }
  sun->transform()->SetRotation(Quaternion::LookRotation(look.sunDirection.normalized()));
  Light* light = sun->GetComponent<Light>();
  light->type = LightType::Directional;
  light->color = look.sun;
}

}  // namespace bf::content
