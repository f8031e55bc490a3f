/*
 * Orbits the camera around two scene objects: pivotParent follows the player and carries the yaw,
 * its child pivot sits at the shoulder and carries the pitch, and the camera hangs behind the
 * pivot. Drag adds up in bigMouseDelta and is smoothed into prevBigMouseDelta, from which both
 * angles are computed anew. Start takes the settings before it builds the pivots; LateUpdate
 * returns early while the pivots, the player or the settings are missing. A full frame ends by
 * handing a look point to the character and a bullet target to its weapon set.
 */
#include "camera_input/tps_camera.h"

#include <algorithm>

#include "camera_input/aim_ray.h"
#include "camera_input/camera_input_seams.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/look_sensitivity.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

namespace {

void SetYaw(Transform& t, float yaw) {
  Vector3 e = t.eulerAngles();
  t.SetEulerAngles({e.x, yaw, e.z});
}

// Works on local angles, so the pitch stacks on the yaw that SetYaw gives the parent.
void SetLocalPitch(Transform& t, float pitch) {
  Vector3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({pitch, e.y, e.z});
}

void SetCameraMode(CameraMode mode) {
  if (GameController* gc = GameController::instance()) gc->cameraMode = mode;
}

}  // namespace

TPSCameraStatics& TPSCamera::Statics() { return Device::Current().Get<TPSCameraStatics>(); }

Camera* TPSCamera::MainCamera() const {
  if (cam) return cam;
  return Camera::main();
}

void TPSCamera::Awake() { cam = GetComponent<Camera>(); }

void TPSCamera::OnDestroy() {
  // The pivots are scene objects and go with the scene.
  pivotsRoot_.Reset();
  // Cleared together with the reference that PivotsAlive tests, so no method follows a stale
  // pointer.
  pivotParent = pivot = nullptr;
}

// --- settings ------------------------------------------------------------------------------

float TPSCamera::CameraPivotShoulderLength() const {
  // Reading does not return what was written: the value comes from the weapon in hand, or is 0
  // without one.
  BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(PlayerLink::OurPlayer());
  return weapon ? weapon->pivotShoulderLengthFPS : 0.0f;
}

void TPSCamera::SetCameraPivotShoulderLength(float /*ignored*/) { PlacePivotSideways(); }

// Keeps the pivot's current height and replaces only its sideways offset, measured from the axis
// through pivotParent. Callers that change pivotHeight set the local y afterwards.
void TPSCamera::PlacePivotSideways() {
  if (!PivotsAlive()) return;
  Vector3 center = pivotParent->position() + Vector3::up() * pivot->localPosition().y;
  pivot->SetPosition(center + pivot->right() * currentSettings.pivotShoulderLength);
}

void TPSCamera::SetSettingsList(const TPSCamSettingsArray& list) {
  // Set even when the list has no TPSnear entry, so TakeCharacterSettings will not replace a list
  // that was handed in. Without that entry hasSettings turns false and LateUpdate stops moving the
  // camera.
  settingsHandedIn_ = true;
  SettingsList = list;
  const TPSCamSettings* nearEntry = FindCamSettings(SettingsList, CamMode::TPSnear);
  hasSettings = nearEntry != nullptr;
  if (!hasSettings) return;
  currentSettings = *nearEntry;
  if (!PivotsAlive()) return;
  SetCameraPivotShoulderLength(0);
  Vector3 local = pivot->localPosition();
  pivot->SetLocalPosition({local.x, currentSettings.pivotHeight, local.z});
}

void TPSCamera::ToggleModes() {
  // From TPSnear this goes to TPSnormal; any other mode goes back to TPSnear.
  SwitchMode(currentSettings.mode == CamMode::TPSnear ? CamMode::TPSnormal : CamMode::TPSnear);
}

void TPSCamera::SwitchMode(CamMode mode) {
  // Needs a settings entry already in force with a nonzero distance. If the list lacks the
  // requested mode, the current entry stays.
  if (!hasSettings || currentSettings.normalDistanceFromPivotToCamera == 0.0f) return;
  const TPSCamSettings* entry = FindCamSettings(SettingsList, mode);
  if (!entry) return;
  currentSettings = *entry;
  if (!PivotsAlive()) return;
  SetCameraPivotShoulderLength(0);
  Vector3 local = pivot->localPosition();
  pivot->SetLocalPosition({local.x, currentSettings.pivotHeight, local.z});
}

// --- switching on and off --------------------------------------------------------------------

void TPSCamera::Enable() {
  SetEnabled(true);
  if (Camera* c = MainCamera()) {
    c->fieldOfView = FIELD_OF_VIEW;
    c->nearClipPlane = NEAR_CLIP;
  }
  // The flag is reset along with the field of view above, so a zoom left on earlier does not
  // survive. Listeners run last and see both already reset.
  isInSniperMode = false;
  Enabled().Invoke();
}

void TPSCamera::Disable() { SetEnabled(false); }

void TPSCamera::OnEnable() {
  if (Camera* c = MainCamera()) c->nearClipPlane = NEAR_CLIP;
  SetCameraMode(CameraMode::TPS);
  // On the first enabling before Start there are no pivots yet, and CreatePivots does the
  // parenting. Later, a view at yaw 90 with angX at 30 gives startParentAng 60, and ApplyOrbit
  // adds them back to 90.
  if (PivotsAlive()) {
    transform()->SetParent(pivot, true);
    // The orbit continues from where the view looks now (the first-person yaw, say).
    startParentAng = transform()->eulerAngles().y - angX;
  }
  PlayerLink::ShowOwnBodyFor(PlayerLink::OurPlayer(), false);
  if (ICameraWindow* w = CameraInputSeams::Current().gameWindow) w->OnEnterTPSCameraMode();
}

void TPSCamera::Start() {
  SetCameraMode(CameraMode::TPS);
  // CreatePivots places the pivot and the camera from currentSettings, so the settings have to
  // come first.
  TakeCharacterSettings();
  CreatePivots();
}

// Nothing handed in yet: the settings in force of our character, or the built-in ones.
void TPSCamera::TakeCharacterSettings() {
  CharacterMotor* player = PlayerLink::OurPlayer();
  // Called from Start and again from LateUpdate, because the player may not exist at Start. After
  // the first list is taken, from here or from outside, this returns at once.
  if (settingsHandedIn_ || !player) return;
  const TPSCamSettingsArray& own = player->camFollowSettings;
  SetSettingsList(own.empty() ? DefaultCharacterCamSettings() : own);
}

void TPSCamera::CreatePivots() {
  float startYaw = transform()->eulerAngles().y;
  GameObject* parentGo = GameObject::Create(PIVOT_PARENT_NAME);
  pivotsRoot_.Reset(parentGo);
  GameObject* pivotGo = GameObject::Create(PIVOT_NAME);
  pivotParent = parentGo->transform();
  pivot = pivotGo->transform();
  // The pivot is placed and tilted in world space first; parenting it afterwards with true keeps
  // that placement.
  pivot->SetPosition(pivotParent->position() + pivotParent->right() * currentSettings.pivotShoulderLength +
                     pivotParent->up() * currentSettings.pivotHeight);
  pivot->SetLocalRotation(Quaternion::Euler(currentSettings.pivotXAngle, 0, 0));
  // Read back after the tilt is applied; ApplyOrbit measures angY and its limits from this angle.
  startPivotAng = pivot->localEulerAngles().x;
  pivot->SetParent(pivotParent, true);
  prevClosestDistance = currentClosestDistance = currentSettings.normalDistanceFromPivotToCamera;
  transform()->SetParent(pivot, true);
  pivotParent->SetLocalScale(Vector3::one());
  transform()->SetPosition(pivot->position() -
                           pivot->forward() * currentSettings.normalDistanceFromPivotToCamera);
  // The orbit starts from the direction the main camera looked in.
  startParentAng += startYaw;
}

void TPSCamera::ToggleSniperMode() {
  if (isInSniperMode)
    ExitSniperMode();
  else
    EnterSniperMode();
}

void TPSCamera::EnterSniperMode() {
  isInSniperMode = true;
  // Going from 60 to 18 degrees magnifies the view about 3.6 times (tan 30 / tan 9).
  if (Camera* c = MainCamera()) c->fieldOfView = SNIPER_FIELD_OF_VIEW;
}

void TPSCamera::ExitSniperMode() {
  isInSniperMode = false;
  if (Camera* c = MainCamera()) c->fieldOfView = FIELD_OF_VIEW;
}

// --- every frame ---------------------------------------------------------------------------

void TPSCamera::LateUpdate() {
  if (!PivotsAlive()) return;
  CharacterMotor* player = PlayerLink::OurPlayer();
  if (!player) return;
  TakeCharacterSettings();
  if (!hasSettings) return;
  float dt = Time::deltaTime();
  GameInputController* input = GameInputController::instance();
  // Without an input controller the drag is zero, but the camera still follows the player.
  Vector2 drag = input ? input->mouseDelta : Vector2{};
  smallMouseDelta = drag * (DRAG_FACTOR * LookSensitivity::Get());
  // The order of these steps matters. The orbit turns the pivot, PlaceShoulder offsets it along
  // its new right axis, the wall check measures from that spot, MoveCamera uses the measured
  // distance, and the aim ray needs the camera's final place.
  pivotParent->SetPosition(player->transform()->position());
  AccumulateDrag(dt);
  ApplyOrbit();
  PlaceShoulder(*player);
  UpdateCollisionDistance(*player, dt);
  MoveCamera(dt);
  FindTargetPoint(*player);
}

void TPSCamera::AccumulateDrag(float dt) {
  bigMouseDelta.x += smallMouseDelta.x;
  // The accumulator stops growing in the direction that would pass a pitch limit.
  float p = pivot->localEulerAngles().x;
  float dy = smallMouseDelta.y;
  // Euler angles read from 0 to 360, so an upward pitch of -40 shows as 320. Looking down, p is
  // compared with maxTopAng directly; looking up, the lower limit is raised by 360 first. Without
  // this stop, drag past a limit would pile up and have to be undone before the view turned back.
  if (pivot->forward().y <= 0.0f) {
    if (!(p >= currentSettings.maxTopAng && dy < 0)) bigMouseDelta.y += dy;
  } else {
    if (!(p <= currentSettings.maxBottompAng + 360.0f && dy > 0)) bigMouseDelta.y += dy;
  }
  // The smoothed value chases the raw sum, and bufSpeed carries its velocity from frame to frame.
  prevBigMouseDelta.x = Mathf::SmoothDamp(prevBigMouseDelta.x, bigMouseDelta.x, bufSpeed.x, smoothTime2, dt);
  prevBigMouseDelta.y = Mathf::SmoothDamp(prevBigMouseDelta.y, bigMouseDelta.y, bufSpeed.y, smoothTime2, dt);
  prevBigMouseDelta *= sensitivityMultiplayer;
}

void TPSCamera::ApplyOrbit() {
  // At least 1, so a screen without a width cannot cause a division by zero.
  float width = static_cast<float>(std::max(Screen::width(), 1));
  // The angle depends on the share of the screen width: a smoothed sum of 100 on a width of 1000
  // gives 36 degrees, times 1.38 is 49.68.
  angX = sensitivityX * (prevBigMouseDelta.x / width * 360.0f);
  SetYaw(*pivotParent, angX + startParentAng);
  angY = sensitivityX * (-prevBigMouseDelta.y / width * 360.0f);
  // The limits are shifted by startPivotAng because the next line adds it back; the final pitch
  // runs from maxBottompAng to maxTopAng, both offset by pivotXAngle.
  angY = Mathf::Clamp(angY, currentSettings.maxBottompAng - startPivotAng,
                      currentSettings.maxTopAng - startPivotAng);
  SetLocalPitch(*pivot, currentSettings.pivotXAngle + startPivotAng + angY);
  // UpdateCollisionDistance takes its corner directions from the camera's rotation, so the camera
  // has to face the pivot before that.
  transform()->LookAt(pivot->position());
}

void TPSCamera::PlaceShoulder(CharacterMotor& player) {
  pivotRelCenter = pivotParent->position() + Vector3::up() * pivot->localPosition().y;
  Vector3 right = pivot->right();
  float shoulder = currentSettings.pivotShoulderLength;
  RaycastHit hit;
  float c = shoulder;
  // Keeps the pivot out of walls beside the character. With a shoulder length of 0.6, a wall 0.5
  // from the center gives 0.8 * 0.5 = 0.4, while one at 0.9 gives 0.72 and the full 0.6 stays.
  if (AimRay::Raycast(Ray{pivotRelCenter + right * SHOULDER_RAY_START, right}, shoulder, LayerCast,
                      QueryTriggerInteraction::Ignore, player.transform(), hit))
    c = std::min(shoulder, SHOULDER_HIT_KEEP * Vector3::Distance(pivotRelCenter, hit.point));
  pivot->SetPosition(pivotRelCenter + right * c);
}

void TPSCamera::UpdateCollisionDistance(CharacterMotor& player, float dt) {
  float normal = currentSettings.normalDistanceFromPivotToCamera;
  Vector3 from = pivot->position();
  desiredPosition = from - pivot->forward() * normal;
  currentClosestDistance = normal;
  // Four lines run to the corners of a rectangle around the wanted camera position, so a wall edge
  // that would cut only part of the view also counts. The nearest hit decides: hits at 1.2 and 1.5
  // give 1.2.
  Vector3 side = transform()->right() * CORNER_HALF_WIDTH, up = transform()->up() * CORNER_HALF_HEIGHT;
  const Vector3 corners[4] = {desiredPosition + side + up, desiredPosition + side - up,
                              desiredPosition - side + up, desiredPosition - side - up};
  for (const Vector3& corner : corners) {
    RaycastHit hit;
    if (AimRay::Linecast(from, corner, LayerCast, QueryTriggerInteraction::Ignore, player.transform(), hit))
      currentClosestDistance = std::min(currentClosestDistance, Vector3::Distance(from, hit.point));
  }
  closestDistance = Mathf::SmoothDamp(prevClosestDistance, currentClosestDistance, distanceVel,
                                      currentSettings.camDistanceSpeed, dt);
  prevClosestDistance = currentClosestDistance;
}

void TPSCamera::MoveCamera(float dt) {
  Vector3 pivotPos = pivot->position();
  Vector3 target = pivotPos - pivot->forward() * closestDistance;
  // Moving away from the pivot is eased more slowly than moving in, so the camera leaves a wall
  // quickly and drifts back gently.
  bool backingOut =
      Vector3::Distance(target, pivotPos) > Vector3::Distance(transform()->position(), pivotPos);
  transform()->SetPosition(Vector3::SmoothDamp(transform()->position(), target, relVel,
                                               backingOut ? BACK_OUT_TIME : PULL_IN_TIME, dt));
  // The floor keeps the division below valid when the settings hold a zero distance.
  float normal = std::max(currentSettings.normalDistanceFromPivotToCamera, 1e-4f);
  // The near plane shrinks with the distance so that close geometry is not cut away: half the
  // normal distance gives 0.15, a tenth would give 0.03 and is held at 0.05.
  if (Camera* c = MainCamera())
    c->nearClipPlane = Mathf::Clamp(closestDistance * 0.3f / normal, MIN_NEAR_CLIP, NEAR_CLIP);
  // Turned again because the move above changed the direction to the pivot.
  transform()->LookAt(pivotPos);
}

void TPSCamera::FindTargetPoint(CharacterMotor& player) {
  Transform* t = transform();
  // Handed over before the checks below, so the character gets its look point even without a
  // camera or a weapon set.
  player.SetTargetAndLookPoint(t->position() + t->forward() * LOOK_POINT_DISTANCE, currentSettings.mode);
  Camera* c = MainCamera();
  PlayerWeaponManager* set = PlayerLink::WeaponSet(&player);
  if (!c || !set) return;
  Vector2 aim = CameraInputSeams::AimScreenPosition();
  Ray ray = c->ScreenPointToRay({aim.x, aim.y, 0});
  RaycastHit hit;
  bool found = AimRay::Raycast(ray, AIM_RAY_LENGTH, LayerCast, QueryTriggerInteraction::UseGlobal,
                               player.transform(), hit);
  // When nothing is hit, the far end of the ray serves as the target, so the weapons still get a
  // point along the aim.
  set->bulletTargetPoint = found ? hit.point : ray.GetPoint(AIM_RAY_LENGTH);
}

}  // namespace bf
