// The first-person view: the main camera sits on the drawn weapon's camera anchor, the look
// offset of the touch input turns the character (yaw) and pitches its upper body, and every
// frame a ray through the aim marker sets the weapons' target point, highlights an enemy under
// the aim and, with auto-shoot on, starts and stops shooting.
#pragma once

#include "camera_input/base_camera.h"
#include "match/match_seams.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace bf {

class Camera;
class CharacterMotor;
class FPSCamera;

struct FPSCameraStatics {
  FPSCamera* instance = nullptr;
};

class FPSCamera : public BaseCamera, public IFirstPersonCamera {
 public:
  static constexpr float AIM_RAY_LENGTH = 300.0f;
  static constexpr float MISS_POINT_DISTANCE = 60.0f;
  static constexpr float NEAR_CLIP = 0.17f;
  static constexpr int WEAPON_SET_WAIT_FRAMES = 30;

  static FPSCamera* instance() { return Statics().instance; }
  static FPSCameraStatics& Statics();

  // --- fields ---
  bool allowUpdate = false;
  int layerMask = Physics::DefaultRaycastLayers;
  Camera* cam = nullptr;
  bool isInSniperMode = false;
  Ref<CharacterMotor> ourPlayer;
  float normalFieldOfView = 65.0f;
  float sniperFieldOfView = 18.0f;
  float normalSmoothTime = 0.1f;
  Vector2 initAngles;
  float camInitAng = -1.0f;
  float offsY = 0.0f;
  Vector3 moveOffset, bufMoveOffset, refVel;
  bool hasTarget = false;
  Ref<CharacterMotor> bodyPartDmgReceiver;  // the character whose body part was last under the aim
  float aimDelay = 0.0f;

  // --- operations ---
  void Enable() override;
  void Disable() override;
  void EnterSniperMode(bool val);
  void EnterSniperMode() override { EnterSniperMode(!isInSniperMode); }
  Vector3 GetCamLookBulletPoint() const;
  void OnGoToMainMenu() override;
  void OnMatchFinidhed();
  void OnContinueMatch();
  void OnWeaponSwitched();
  void OnRotationStarted();
  void OnRotationFinished() {}
  // The start sequence is over: the camera sits on the character and follows the look.
  bool ready() const { return ready_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Sequence StartCRT();
  void AttachToAnchor();
  void UpdateBulletPoint();
  void LoseTarget();
  bool autoshootOn() const;
  bool ready_ = false;
  void FollowWeaponSet();
  Ref<Object> weaponSet_;  // whose WeaponSwitched we listen to
};

}  // namespace bf
