/*
 * Keeps one camera view in charge of the main camera and changes it as our character walks, gets
 * into a vehicle or leaves it. Awake registers the component with the character and vehicle seams
 * and collects the cameras; Start waits for our player before it enables a view. On-foot changes
 * run through SwitchOnFootCamera and vehicle changes through EnableVehicleCamera, and both record
 * the result in activeCamera, which later checks compare against. The chosen on-foot view sits in
 * the device statics, so it outlives the component, and ReturnToChosenView reads it back.
 */
#include "camera_input/car_or_player_switcher.h"

#include "camera_input/camera_input_seams.h"
#include "camera_input/car_camera.h"
#include "camera_input/fps_camera.h"
#include "camera_input/heli_camera.h"
#include "camera_input/horse_camera.h"
#include "camera_input/killer_camera.h"
#include "camera_input/match_controls.h"
#include "camera_input/mini_map_camera.h"
#include "camera_input/player_link.h"
#include "camera_input/tps_camera.h"
#include "character/character_motor.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "vehicles/helicopter_controller.h"
#include "vehicles/vehicle.h"

namespace bf {

CarOrPlayerSwitcherStatics& CarOrPlayerSwitcher::Statics() {
  return Device::Current().Get<CarOrPlayerSwitcherStatics>();
}

void CarOrPlayerSwitcher::ChooseViewOnce(CameraMode view) {
  // The first value stays: after TPS is stored, a call with FPS changes nothing. ChangeCameraType
  // writes the field directly, so the player's own switch still replaces it.
  if (!Statics().chosenView) Statics().chosenView = view;
}

CameraMode CarOrPlayerSwitcher::ChosenView(CameraMode otherwise) {
  return Statics().chosenView.value_or(otherwise);
}

void ChosenViewReturn::Enable() {
  if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->ReturnToChosenView();
}

void ChosenViewReturn::OnGoToMainMenu() {
  CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance();
  if (FPSCamera* fps = s ? s->fpsCam.get() : nullptr) fps->OnGoToMainMenu();
}

void CarOrPlayerSwitcher::Awake() {
  Statics().instance = this;
  CharacterSeams::Current().cameras = this;
  CharacterSeams::Current().fpsCamera = &viewReturn_;
  VehiclesSeams::Current().cameras = this;
  FindCameras();
  // The first-person view is only recorded as active here; StartCRT enables it once our player
  // exists.
  activeCamera.Reset(fpsCam.get());
}

void CarOrPlayerSwitcher::OnDestroy() {
  // Each pointer is cleared only while it still names this object. If another switcher's Awake ran
  // before this OnDestroy, its registration must survive.
  if (Statics().instance == this) Statics().instance = nullptr;
  if (CharacterSeams::Current().cameras == this) CharacterSeams::Current().cameras = nullptr;
  if (CharacterSeams::Current().fpsCamera == &viewReturn_) CharacterSeams::Current().fpsCamera = nullptr;
  if (VehiclesSeams::Current().cameras == this) VehiclesSeams::Current().cameras = nullptr;
}

void CarOrPlayerSwitcher::FindCameras() {
  Camera* main = Camera::main();
  if (!main) return;
  // Only empty references are filled, so a camera assigned before Awake is kept.
  if (!fpsCam) fpsCam.Reset(main->GetComponent<FPSCamera>());
  if (!tpsCam) tpsCam.Reset(main->GetComponent<TPSCamera>());
  if (!carCamera) carCamera.Reset(CarCamera::OfMainCamera());
  if (!heliCamera) heliCamera.Reset(HeliCamera::OfMainCamera());
  if (!horseCamera) horseCamera.Reset(HorseCamera::OfMainCamera());
}

void CarOrPlayerSwitcher::Start() { StartSequence(StartCRT()); }

Sequence CarOrPlayerSwitcher::StartCRT() {
  while (!PlayerLink::OurPlayer()) co_await WaitFrame{};
  PlayerLink::OurPlayer()->PlayerCrashed.Subscribe(this, [this](CharacterMotor* p) { OnPlayerDied(p); });
  co_await WaitFrame{};
  // Reads activeCamera rather than fpsCam, so a view that took charge during the waits is the one
  // enabled.
  if (BaseCamera* cam = activeCamera.get()) cam->Enable();
  if (!startInThirdPerson || !fpsCam || !tpsCam) co_return;
  // The first-person view settles on the character first; then the view changes.
  while (fpsCam && !fpsCam->ready()) co_await WaitFrame{};
  // Checked again because the wait above can span many frames, in which the camera may have gone.
  if (tpsCam) SwitchOnFootCamera(tpsCam.get());
}

// --- the on-foot views ------------------------------------------------------------------

bool CarOrPlayerSwitcher::IsActiveCamera(const BaseCamera* camera) const {
  return activeCamera.get() == camera;
}

// The other on-foot view goes off before this one comes on, and a null argument leaves everything
// as it was. Vehicle cameras are not touched, so whoever comes from a seat must turn those off
// first.
void CarOrPlayerSwitcher::SwitchOnFootCamera(BaseCamera* on) {
  FPSCamera* fps = fpsCam.get();
  TPSCamera* tps = tpsCam.get();
  if (!on) return;
  if (fps && on != fps) fps->Disable();
  if (tps && on != tps) tps->Disable();
  on->Enable();
  activeCamera.Reset(on);
}

// With both views on, nothing changes; with both off, the first-person view comes on.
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
  // Read after the switch, so the stored choice follows the camera that is really enabled.
  Statics().chosenView = tps->enabled() ? CameraMode::TPS : CameraMode::FPS;
}

void CarOrPlayerSwitcher::ReturnToChosenView() {
  FPSCamera* fps = fpsCam.get();
  TPSCamera* tps = tpsCam.get();
  // When TPS is chosen but the third-person camera is missing, the first-person view is used.
  // Without a first-person camera neither branch runs and the current view stays.
  if (tps && fps && ChosenView() == CameraMode::TPS) {
    // The third-person view orbits a character the first-person view has settled on.
    if (!fps->ready()) return;
    SwitchOnFootCamera(tps);
  } else if (fps) {
    SwitchOnFootCamera(fps);
  }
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
  // The window is told the state read back after EnterSniperMode, so it shows what the camera
  // ended up in.
  if (ICameraWindow* w = CameraInputSeams::Current().gameWindow) w->OnEnterSniperMode(fps->isInSniperMode);
}

void CarOrPlayerSwitcher::RefreshTPSCamFollowSettings(const TPSCamSettingsArray& list) {
  if (TPSCamera* tps = tpsCam.get()) tps->SetSettingsList(list);
}

void CarOrPlayerSwitcher::OnOutFromPauseMode() { ReturnToChosenView(); }

void CarOrPlayerSwitcher::OnPlayerDied(CharacterMotor* /*player*/) {
  FPSCamera* fps = fpsCam.get();
  // The window leaves sniper mode only if the first-person view was in charge and zoomed; in other
  // views it gets no call.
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
// The seat handshake is the character's and the vehicle's; here the views and the panels change.

Vehicle* CarOrPlayerSwitcher::CarInReach() { return Vehicle::EnterableFor(PlayerLink::OurPlayer()); }

void CarOrPlayerSwitcher::EnterCar() {
  CharacterMotor* player = PlayerLink::OurPlayer();
  Vehicle* car = CarInReach();
  if (!car) return;
  VehicleType type = car->vehicleType();
  player->OnEnterCar(car->ViewId());
  // Both on-foot views go off before the vehicle's camera comes on, so they don't run side by
  // side. The stored choice is left alone, which lets GetOutFromCar bring the same view back.
  if (FPSCamera* fps = fpsCam.get()) fps->Disable();
  if (TPSCamera* tps = tpsCam.get()) tps->Disable();
  EnableVehicleCamera(*car, type);
  PlayerLink::ShowOwnBodyFor(player, false);
  MatchControls::ShowDrivingControls(true, type);
  if (ICameraWindow* w = CameraInputSeams::Current().gameWindow) {
    w->ShowCrosshair(false);
    w->ShowGetInCarBtn(false);
    w->OnEnterVehicleMode(static_cast<int>(type));
  }
}

void CarOrPlayerSwitcher::GetOutFromCar() {
  CharacterMotor* player = PlayerLink::OurPlayer();
  if (!player || !player->isInCar) return;
  player->OnLeaveCar(player->mySittingCarViewId);
  // This must come before the on-foot view returns: SwitchOnFootCamera disables only on-foot
  // cameras, so a vehicle camera left on would keep running beside it.
  DisableVehicleCameras();
  ReturnToChosenView();
  MatchControls::ShowDrivingControls(false);
  if (ICameraWindow* w = CameraInputSeams::Current().gameWindow) w->OnEnterPlayerMode();
}

// Car and Moto share the car camera, Heli has its own, and the remaining kinds use the horse
// camera. The minimap is set for Heli and Plane at 90 and for Horse at 45; Car and Moto leave it
// unchanged.
void CarOrPlayerSwitcher::EnableVehicleCamera(Vehicle& vehicle, VehicleType type) {
  BaseCamera* on = nullptr;
  Transform* target = vehicle.transform();
  if (type == VehicleType::Car || type == VehicleType::Moto) {
    on = carCamera.get();
  } else if (type == VehicleType::Heli) {
    on = heliCamera.get();
    // A helicopter that has its own camera target is followed there; otherwise the vehicle's
    // transform is the target.
    if (auto* heli = dynamic_cast<HelicopterController*>(&vehicle); heli && heli->CamTarget())
      target = heli->CamTarget();
  } else {
    on = horseCamera.get();
  }
  // When that camera is missing, activeCamera keeps its former value, while the minimap below is
  // still set.
  if (on) {
    on->Enable();
    on->SetTarget(target);
    activeCamera.Reset(on);
  }
  // Over the map from high up in the air, nearer in the saddle.
  if (type == VehicleType::Heli || type == VehicleType::Plane)
    MiniMapCamera::ShowFor(vehicle.transform(), MINIMAP_FLYING_HEIGHT);
  else if (type == VehicleType::Horse)
    MiniMapCamera::ShowFor(vehicle.transform(), MINIMAP_RIDING_HEIGHT);
}

// All three are turned off without asking which one was in use, so the caller need not know the
// vehicle's kind.
void CarOrPlayerSwitcher::DisableVehicleCameras() {
  if (CarCamera* cam = carCamera.get()) cam->Disable();
  if (HeliCamera* cam = heliCamera.get()) cam->Disable();
  if (HorseCamera* cam = horseCamera.get()) cam->Disable();
  MiniMapCamera::ShowFor(nullptr, 0);
}

}  // namespace bf
