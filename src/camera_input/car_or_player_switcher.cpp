#include "camera_input/car_or_player_switcher.h"

#include "camera_input/camera_input_seams.h"
#include "camera_input/fps_camera.h"
#include "camera_input/killer_camera.h"
#include "camera_input/player_link.h"
#include "camera_input/tps_camera.h"
#include "character/character_motor.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace bf {

CarOrPlayerSwitcherStatics& CarOrPlayerSwitcher::Statics() {
  return Device::Current().Get<CarOrPlayerSwitcherStatics>();
}

void CarOrPlayerSwitcher::Awake() {
  Statics().instance = this;
  CharacterSeams::Current().cameras = this;
  FindCameras();
  activeCamera.Reset(fpsCam.get());
}

void CarOrPlayerSwitcher::OnDestroy() {
  if (Statics().instance == this) Statics().instance = nullptr;
  if (CharacterSeams::Current().cameras == this) CharacterSeams::Current().cameras = nullptr;
}

void CarOrPlayerSwitcher::FindCameras() {
  Camera* main = Camera::main();
  if (!main) return;
  if (!fpsCam) fpsCam.Reset(main->GetComponent<FPSCamera>());
  if (!tpsCam) tpsCam.Reset(main->GetComponent<TPSCamera>());
}

void CarOrPlayerSwitcher::Start() { StartSequence(StartCRT()); }

Sequence CarOrPlayerSwitcher::StartCRT() {
  while (!PlayerLink::OurPlayer()) co_await WaitFrame{};
  PlayerLink::OurPlayer()->PlayerCrashed.Subscribe(this, [this](CharacterMotor* p) { OnPlayerDied(p); });
  co_await WaitFrame{};
  if (BaseCamera* cam = activeCamera.get()) cam->Enable();
  if (!startInThirdPerson || !fpsCam || !tpsCam) co_return;
  // The first-person view settles on the character first; then the view changes.
  while (fpsCam && !fpsCam->ready()) co_await WaitFrame{};
  if (tpsCam) SwitchOnFootCamera(tpsCam.get());
}

// --- the on-foot views ------------------------------------------------------------------

bool CarOrPlayerSwitcher::IsActiveCamera(const BaseCamera* camera) const {
  return activeCamera.get() == camera;
}

void CarOrPlayerSwitcher::SwitchOnFootCamera(BaseCamera* on) {
  FPSCamera* fps = fpsCam.get();
  TPSCamera* tps = tpsCam.get();
  if (!on) return;
  if (fps && on != fps) fps->Disable();
  if (tps && on != tps) tps->Disable();
  on->Enable();
  activeCamera.Reset(on);
}

void CarOrPlayerSwitcher::SwapOnFootCameras(FPSCamera& fps, TPSCamera& tps) {
  if (fps.enabled()) {
    if (tps.enabled()) return;
    fps.Disable();
    tps.Enable();
  } else {
    tps.Disable();
    fps.Enable();
  }
}

void CarOrPlayerSwitcher::ChangeCameraType() {
  FPSCamera* fps = fpsCam.get();
  TPSCamera* tps = tpsCam.get();
  if (!fps || !tps) return;
  // Only between the two on-foot views: a vehicle or killer view stays as it is.
  if (activeCamera.get() != fps && activeCamera.get() != tps) return;
  if (fps->enabled() && tps->enabled()) return;
  SwitchOnFootCamera(fps->enabled() ? static_cast<BaseCamera*>(tps) : fps);
}

void CarOrPlayerSwitcher::TottleCameras() {
  if (TPSCamera* tps = tpsCam.get()) tps->ToggleModes();
}

void CarOrPlayerSwitcher::ToggleSniperMode() {
  if (TPSCamera* tps = tpsCam.get()) tps->ToggleSniperMode();
}

void CarOrPlayerSwitcher::SwitchCameraToSniperMode() {
  FPSCamera* fps = fpsCam.get();
  if (!fps) return;
  fps->EnterSniperMode();
  if (ICameraWindow* w = CameraInputSeams::Current().gameWindow) w->OnEnterSniperMode(fps->isInSniperMode);
}

void CarOrPlayerSwitcher::RefreshTPSCamFollowSettings(const TPSCamSettingsArray& list) {
  if (TPSCamera* tps = tpsCam.get()) tps->SetSettingsList(list);
}

void CarOrPlayerSwitcher::OnOutFromPauseMode() {
  if (FPSCamera* fps = fpsCam.get()) SwitchOnFootCamera(fps);
}

void CarOrPlayerSwitcher::OnPlayerDied(CharacterMotor* /*player*/) {
  FPSCamera* fps = fpsCam.get();
  if (fps && IsActiveCamera(fps) && fps->isInSniperMode)
    if (ICameraWindow* w = CameraInputSeams::Current().gameWindow) w->OnEnterSniperMode(false);
}

void CarOrPlayerSwitcher::ActivateKillercamera(Transform* target) {
  killer_view::ActivateKillercamera(target);
}

void CarOrPlayerSwitcher::DisableKillerCamera(bool withRespawn) {
  killer_view::DisableKillerCamera(withRespawn);
}

// --- vehicles ------------------------------------------------------------------------------
// The seat handshake is the character's; the vehicle cameras and HUD join with the vehicles.

void CarOrPlayerSwitcher::EnterCar() {
  CharacterMotor* player = PlayerLink::OurPlayer();
  if (!player || !player->myCar) return;
}

void CarOrPlayerSwitcher::GetOutFromCar() {
  CharacterMotor* player = PlayerLink::OurPlayer();
  if (!player || (!player->myCar && !player->isInCar)) return;
  player->OnLeaveCar(player->mySittingCarViewId);
  if (FPSCamera* fps = fpsCam.get()) SwitchOnFootCamera(fps);
}

}  // namespace bf
