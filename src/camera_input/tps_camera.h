// The over-the-shoulder view: a pivot of its own beside the character's shoulder that the look
// drag orbits, pulled in when walls are between pivot and camera, with a zoom, and the point it
// looks at handed to the character and the weapons.
#pragma once

#include "camera_input/base_camera.h"
#include "data/tps_cam_settings.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace bf {

class Camera;
class CharacterMotor;

struct TPSCameraStatics {
  Event<> Enabled;
};

class TPSCamera : public BaseCamera {
 public:
  static constexpr float FIELD_OF_VIEW = 60.0f;
  static constexpr float SNIPER_FIELD_OF_VIEW = 18.0f;
  static constexpr float NEAR_CLIP = 0.3f;
  static constexpr float MIN_NEAR_CLIP = 0.05f;
  static constexpr float DRAG_FACTOR = 0.55f;
  static constexpr float SHOULDER_RAY_START = 0.41f;
  static constexpr float SHOULDER_HIT_KEEP = 0.8f;
  static constexpr float CORNER_HALF_WIDTH = 0.3f;
  static constexpr float CORNER_HALF_HEIGHT = 0.18f;
  static constexpr float BACK_OUT_TIME = 0.3f;  // easing back out when the way clears
  static constexpr float PULL_IN_TIME = 0.1f;   // pulling in toward a wall
  static constexpr float LOOK_POINT_DISTANCE = 10.0f;
  static constexpr float AIM_RAY_LENGTH = 300.0f;
  static constexpr const char* PIVOT_PARENT_NAME = "TPSCameraPivots";
  static constexpr const char* PIVOT_NAME = "pivot";

  static TPSCameraStatics& Statics();
  static Event<>& Enabled() { return Statics().Enabled; }

  // --- fields ---
  TPSCamSettingsArray SettingsList;
  TPSCamSettings currentSettings;
  bool hasSettings = false;  // currentSettings holds an entry of the list
  Transform* pivotParent = nullptr;
  Transform* pivot = nullptr;
  int LayerCast = Physics::DefaultRaycastLayers;
  Vector3 desiredPosition;
  float prevClosestDistance = 0.0f, currentClosestDistance = 0.0f, closestDistance = 0.0f, distanceVel = 0.0f;
  Camera* cam = nullptr;
  bool isInSniperMode = false;
  Vector2 smallMouseDelta, bigMouseDelta, prevBigMouseDelta, bufSpeed;
  float startParentAng = 0.0f;
  float startPivotAng = 0.0f;
  float angX = 0.0f, angY = 0.0f;
  float smoothTime2 = 0.025f;
  float sensitivityX = 1.38f;
  float sensitivityMultiplayer = 1.0f;
  Vector3 relVel;
  Vector3 pivotRelCenter;

  // The pivot's sideways offset: reading gives the drawn weapon's first-person shoulder length;
  // writing (any value) places the pivot beside the character by the settings' shoulder length.
  float CameraPivotShoulderLength() const;
  void SetCameraPivotShoulderLength(float ignored);

  // --- operations ---
  void SetSettingsList(const TPSCamSettingsArray& list);
  void ToggleModes();
  void SwitchMode(CamMode mode);
  void Enable() override;
  void Disable() override;
  void ToggleSniperMode();
  void EnterSniperMode() override;
  void ExitSniperMode();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void CreatePivots();
  void TakeCharacterSettings();
  void AccumulateDrag(float dt);
  void ApplyOrbit();
  void PlaceShoulder(CharacterMotor& player);
  void UpdateCollisionDistance(CharacterMotor& player, float dt);
  void MoveCamera(float dt);
  void FindTargetPoint(CharacterMotor& player);
  void PlacePivotSideways();
  Camera* MainCamera() const;
  bool PivotsAlive() const { return static_cast<bool>(pivotsRoot_); }
  Ref<GameObject> pivotsRoot_;
  bool settingsHandedIn_ = false;  // pivotParent's object: the pivot pointers are valid while it lives
};

}  // namespace bf
