/*
 * Assembles the match's camera rig in a map scene and arranges for later map scenes to get the
 * same. SetupMatchCameras keeps the options on the device and registers a build step;
 * BuildMatchCameras then adds the views, the mount controls, the mini-map and the switcher within
 * one build scope, and the on-screen controls after it.
 */
#include "camera_input/match_cameras.h"

#include "match/match_scene.h"

#include "camera_input/camera_shake.h"
#include "camera_input/car_or_player_switcher.h"
#include "camera_input/first_person_weapon_view.h"
#include "camera_input/fps_camera.h"
#include "camera_input/match_controls.h"
#include "camera_input/mini_map_camera.h"
#include "camera_input/tps_camera.h"
#include "content/view_camera.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "vehicles/heli_input_controller.h"
#include "vehicles/horse_input_controller.h"
#include "vehicles/plane_input_controller.h"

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
  // The first-person camera marks a scene that already has its rig, so a second call adds nothing.
  if (camGo->GetComponent<FPSCamera>()) return;
  World& world = Device::Current().world();
  world.BeginBuild();
  Camera* cam = camGo->GetComponent<Camera>();
  if (!cam) cam = camGo->AddComponent<Camera>();
  cam->farClipPlane = MATCH_FAR_CLIP;
  camGo->AddComponent<FPSCamera>();
  camGo->AddComponent<FirstPersonWeaponView>();
  // The third-person view waits switched off until the switcher or the camera button asks.
  camGo->AddComponent<TPSCamera>()->SetEnabled(false);
  camGo->AddComponent<CameraShake>();  // after both cameras: it shifts what they placed
  // The flying and riding controls (the cars' are the match scene's own).
  GameObject* mounts = GameObject::Create("MountInputControllers");
  mounts->AddComponent<HeliInputController>();
  mounts->AddComponent<PlaneInputController>();
  mounts->AddComponent<HorseInputController>();
  MiniMapCamera::Create();
  auto* switcher = GameObject::Create("CarOrPlayerSwitcher")->AddComponent<CarOrPlayerSwitcher>();
  // Set before the build ends, so that the switcher has its starting view by the time the scope
  // closes.
  switcher->startInThirdPerson = CarOrPlayerSwitcher::ChosenView(options.startCamera) == CameraMode::TPS;
  world.EndBuild();
  if (options.controls) MatchControls::Build();
}

void SetupMatchCameras(const MatchCameraOptions& options) {
  Device& device = Device::Current();
  MatchCameraSetup& setup = device.Get<MatchCameraSetup>();
  // The build step reads the options from the device when a scene is built, not when it is
  // registered, so a later call changes the scenes that follow.
  setup.options = options;
  CarOrPlayerSwitcher::ChooseViewOnce(options.startCamera);
  BuildInEveryMapScene(setup.hooked,
                       [&device] { BuildMatchCameras(device.Get<MatchCameraSetup>().options); });
}

}  // namespace bf
