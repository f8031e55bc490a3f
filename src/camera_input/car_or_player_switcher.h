// Which camera component of the main camera is in charge during a match: the first-person view
// (the default), the third-person view with its normal and near modes and zoom, the held
// weapon's third-person settings, and the killer view at our death. The character reaches it
// through its camera hooks. Vehicle views join it with their own cameras.
#pragma once

#include "camera_input/base_camera.h"
#include "character/character_seams.h"
#include "data/tps_cam_settings.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class CarOrPlayerSwitcher;
class CharacterMotor;
class FPSCamera;
class TPSCamera;

struct CarOrPlayerSwitcherStatics {
  CarOrPlayerSwitcher* instance = nullptr;
};

class CarOrPlayerSwitcher : public Component, public ICharacterCameras {
 public:
  Ref<FPSCamera> fpsCam;
  Ref<TPSCamera> tpsCam;
  Ref<BaseCamera> activeCamera;
  // Start the match in the third-person view instead of the first-person one.
  bool startInThirdPerson = false;

  static CarOrPlayerSwitcherStatics& Statics();
  static CarOrPlayerSwitcher* instance() { return Statics().instance; }

  void EnterCar();
  void GetOutFromCar() override;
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
};

}  // namespace bf
