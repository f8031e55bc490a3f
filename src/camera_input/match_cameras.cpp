#include "camera_input/match_cameras.h"

#include "match/match_scene.h"

#include "camera_input/camera_shake.h"
#include "camera_input/car_or_player_switcher.h"
#include "camera_input/fps_camera.h"
#include "camera_input/match_controls.h"
#include "camera_input/tps_camera.h"
#include "content/view_camera.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace bf {

namespace {

constexpr float MATCH_FAR_CLIP = 600.0f;

struct MatchCameraSetup {
  MatchCameraOptions options;
  bool hooked = false;
};

}  // namespace

void BuildMatchCameras(const MatchCameraOptions& options) {
  GameObject* camGo = content::FindOrCreateViewCamera();
  if (camGo->GetComponent<FPSCamera>()) return;
  World& world = Device::Current().world();
  world.BeginBuild();
  Camera* cam = camGo->GetComponent<Camera>();
  if (!cam) cam = camGo->AddComponent<Camera>();
  cam->farClipPlane = MATCH_FAR_CLIP;
  camGo->AddComponent<FPSCamera>();
  // The third-person view waits switched off until the switcher or the camera button asks.
  camGo->AddComponent<TPSCamera>()->SetEnabled(false);
  camGo->AddComponent<CameraShake>();  // after both cameras: it shifts what they placed
  auto* switcher = GameObject::Create("CarOrPlayerSwitcher")->AddComponent<CarOrPlayerSwitcher>();
  switcher->startInThirdPerson = options.startCamera == CameraMode::TPS;
  world.EndBuild();
  if (options.controls) MatchControls::Build();
}

void SetupMatchCameras(const MatchCameraOptions& options) {
  Device& device = Device::Current();
  MatchCameraSetup& setup = device.Get<MatchCameraSetup>();
  setup.options = options;
  BuildInEveryMapScene(setup.hooked,
                       [&device] { BuildMatchCameras(device.Get<MatchCameraSetup>().options); });
}

}  // namespace bf
