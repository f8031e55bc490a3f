// Which camera component of the main camera is in charge during a match: the first-person view
// (the default), the third-person view with its normal and near modes and zoom, the held
// weapon's third-person settings, and the killer view at our death. The character reaches it
// through its camera hooks. Getting into a vehicle hands the view to its kind's camera (the car
// camera, the helicopter camera, the horse camera, which also chases planes), the controls to
// its panel and, in the air or in the saddle, shows the minimap; getting out brings back the
// chosen on-foot view.
#pragma once

#include <optional>

#include "camera_input/base_camera.h"
#include "character/character_seams.h"
#include "data/game_types.h"
#include "data/tps_cam_settings.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "vehicles/vehicles_seams.h"

namespace bf {

class CarCamera;
class CarOrPlayerSwitcher;
class HeliCamera;
class HorseCamera;
class CharacterMotor;
class FPSCamera;
class TPSCamera;
class Vehicle;

struct CarOrPlayerSwitcherStatics {
  CarOrPlayerSwitcher* instance = nullptr;
  // The on-foot view the player chose (--camera, the C key, the camera button): it comes back
  // after every respawn, pause, vehicle and new match on this device.
  std::optional<CameraMode> chosenView;
};

// The match's "back to the character's own view" calls (after a pause, a new match): the view
// the player chose, not always the first-person one.
class ChosenViewReturn : public IFirstPersonCamera {
 public:
  void Enable() override;
  void OnGoToMainMenu() override;
};

class CarOrPlayerSwitcher : public Component, public ICharacterCameras, public IVehicleCameras {
 public:
  static constexpr float MINIMAP_FLYING_HEIGHT = 90.0f;
  static constexpr float MINIMAP_RIDING_HEIGHT = 45.0f;

  Ref<FPSCamera> fpsCam;
  Ref<TPSCamera> tpsCam;
  Ref<CarCamera> carCamera;
  Ref<HeliCamera> heliCamera;
  Ref<HorseCamera> horseCamera;  // horses, and the chase view of planes
  Ref<BaseCamera> activeCamera;
  // Start the match in the third-person view instead of the first-person one.
  bool startInThirdPerson = false;

  // The view a match starts in and returns to; the first call of a device sets it.
  static void ChooseViewOnce(CameraMode view);
  static CameraMode ChosenView(CameraMode otherwise = CameraMode::FPS);
  // Switches to the chosen on-foot view (both cameras present), else to the first-person one.
  void ReturnToChosenView();

  static CarOrPlayerSwitcherStatics& Statics();
  static CarOrPlayerSwitcher* instance() { return Statics().instance; }

  // Our character gets into the vehicle whose sensor it touched last, if it still stands by
  // it and the seat is free.
  void EnterCar();
  void GetOutFromCar() override;
  // The vehicle our character may get into now, or null.
  static Vehicle* CarInReach();
  void TottleCameras();
  void ToggleSniperMode();
  void SwitchCameraToSniperMode();
  void RefreshTPSCamFollowSettings(const TPSCamSettingsArray& list) override;
  void OnOutFromPauseMode();
  bool IsActiveCamera(const BaseCamera* camera) const;
  void OnPlayerDied(CharacterMotor* player);
  // The killer view at our death, and back from it (the killer camera's steps).
  void ActivateKillercamera(Transform* target) override;
  void DisableKillerCamera(bool withRespawn);
  // The camera-type button: first-person <-> third-person.
  void ChangeCameraType();
  // Switches the on-foot camera `on` on and the other off; `on` is in charge from now.
  void SwitchOnFootCamera(BaseCamera* on);
  // The camera-type swap on the two components alone (no switcher in the scene).
  static void SwapOnFootCameras(FPSCamera& fps, TPSCamera& tps);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Sequence StartCRT();
  void FindCameras();
  // The view of a vehicle of `type`: its camera on, aimed at `vehicle`.
  void EnableVehicleCamera(Vehicle& vehicle, VehicleType type);
  void DisableVehicleCameras();

  ChosenViewReturn viewReturn_;
};

}  // namespace bf
