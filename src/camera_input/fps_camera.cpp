/*
 * Runs the on-foot first-person view for the local character. Start launches a sequence that waits
 * for the character, parents the camera to its anchor, and only then opens LateUpdate through
 * allowUpdate. Each LateUpdate eases toward the look offset kept by GameInputController, turns the
 * character by it and casts the aim ray from the new pose. The ray's hit feeds the weapons' target
 * point and the aimDelay timer that auto-shoot waits on. Enable and Disable switch the view in and
 * out, and both drop the zoom.
 */
#include "camera_input/fps_camera.h"

#include "camera_input/aim_ray.h"
#include "camera_input/camera_input_seams.h"
#include "camera_input/car_or_player_switcher.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

namespace {

constexpr float DEFAULT_AUTOSHOOT_AIM_DELAY = 0.08f;

void SetLocalYaw(Transform& t, float yaw) {
  Vector3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({e.x, yaw, e.z});
}

void SetLocalPitch(Transform& t, float pitch) {
  Vector3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({pitch, e.y, e.z});
}

ICameraWindow* Window() { return CameraInputSeams::Current().gameWindow; }

// With no switcher this camera counts as the active one, so a continued match can still bring it
// back.
bool IsActiveOnFoot(const FPSCamera* cam) {
  CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance();
  return !s || s->IsActiveCamera(cam);
}

}  // namespace

FPSCameraStatics& FPSCamera::Statics() { return Device::Current().Get<FPSCameraStatics>(); }

void FPSCamera::Awake() {
  cam = GetComponent<Camera>();
  CharacterSeams::Current().fpsCamera = this;
}

// Clears a registration only if it still points here, so a camera that registered later keeps its
// place.
void FPSCamera::OnDestroy() {
  if (Statics().instance == this) Statics().instance = nullptr;
  if (CharacterSeams::Current().fpsCamera == this) CharacterSeams::Current().fpsCamera = nullptr;
}

void FPSCamera::Start() { StartSequence(StartCRT()); }

// The character is awaited without limit, the weapon set for at most WEAPON_SET_WAIT_FRAMES frames
// counted from the same start; a set that comes later is picked up by LateUpdate. ready_ is set
// last, so the Enable call in here is not taken for a return from another view.
Sequence FPSCamera::StartCRT() {
  if (!cam) cam = Camera::main();
  Statics().instance = this;
  if (GameController* gc = GameController::instance()) gc->cameraMode = CameraMode::FPS;
  co_await WaitFrame{};
  GameInputController::RotationStarted().Subscribe(this, [this] { OnRotationStarted(); });
  GameInputController::RotationFinished().Subscribe(this, [this] { OnRotationFinished(); });
  // The weapon set comes with the character; a character without one is seen all the same.
  for (int waited = 0; !PlayerLink::OurPlayer() ||
                       (waited < WEAPON_SET_WAIT_FRAMES && !PlayerLink::WeaponSet(PlayerLink::OurPlayer()));
       ++waited)
    co_await WaitFrame{};
  GameController::MatchFinidhed().Subscribe(this, [this] { OnMatchFinidhed(); });
  GameController::ContinueMatch().Subscribe(this, [this] { OnContinueMatch(); });
  ourPlayer.Reset(PlayerLink::OurPlayer());
  AttachToAnchor();
  if (ICameraWindow* w = Window()) w->OnEnterFPSCameraMode();
  if (cam) {
    cam->nearClipPlane = NEAR_CLIP;
    cam->fieldOfView = normalFieldOfView;
  }
  co_await WaitFrame{};
  Enable();
  // Called by hand to record the starting yaw and open LateUpdate without waiting for the first
  // drag.
  OnRotationStarted();
  FollowWeaponSet();
  ready_ = true;
}

void FPSCamera::FollowWeaponSet() {
  PlayerWeaponManager* set = PlayerLink::WeaponSet(ourPlayer.get());
  // Returning on a known set keeps WeaponSwitched from being subscribed twice.
  if (!set || weaponSet_.get() == set) return;
  weaponSet_.Reset(set);
  set->WeaponSwitched.Subscribe(this, [this] { OnWeaponSwitched(); });
  // A set that came late may have drawn a weapon with its own camera anchor already.
  if (ready_ && enabled()) AttachToAnchor();
}

// --- operations ----------------------------------------------------------------------------

void FPSCamera::AttachToAnchor() {
  Transform* anchor = PlayerLink::FPSCameraPosition(ourPlayer.get());
  // With no anchor the camera keeps its present parent and pose.
  if (!anchor) return;
  transform()->SetParent(anchor, false);
  transform()->SetLocalPosition(Vector3::zero());
  transform()->SetLocalRotation(Quaternion::identity());
}

void FPSCamera::Enable() {
  // Must be read before SetEnabled, which would hide that the view was off.
  bool returning = ready_ && !enabled();
  SetEnabled(true);
  if (GameController* gc = GameController::instance()) gc->cameraMode = CameraMode::FPS;
  AttachToAnchor();
  PlayerLink::ShowOwnBodyFor(ourPlayer.get(), true);
  EnterSniperMode(false);
  if (cam) cam->nearClipPlane = NEAR_CLIP;
  if (!returning) return;
  if (ICameraWindow* w = Window()) w->OnEnterFPSCameraMode();
  // Back from another view: keep the way the character faces now.
  if (CharacterMotor* player = ourPlayer.get())
    initAngles.y = player->transform()->localEulerAngles().y - moveOffset.x;
}

void FPSCamera::Disable() {
  SetEnabled(false);
  EnterSniperMode(false);
}

// Narrows the lens and switches the input's drag scales together, so that a drag turns the view
// more slowly while zoomed in.
void FPSCamera::EnterSniperMode(bool val) {
  isInSniperMode = val;
  if (GameInputController* input = GameInputController::instance()) input->EnterSniperMode(val);
  if (cam) cam->fieldOfView = val ? sniperFieldOfView : normalFieldOfView;
}

void FPSCamera::OnGoToMainMenu() {
  Disable();
  transform()->SetParent(nullptr, true);
}

void FPSCamera::OnMatchFinidhed() {
  if (!enabled()) return;
  // Passing true keeps the world pose, so the picture does not jump when the camera leaves the
  // anchor.
  transform()->SetParent(nullptr, true);
  Disable();
}

void FPSCamera::OnContinueMatch() {
  if (IsActiveOnFoot(this)) Enable();
}

void FPSCamera::OnWeaponSwitched() {
  if (enabled()) AttachToAnchor();
}

// A camInitAng of -1 means the start angles are still to be taken. Without a player nothing is
// recorded and a later call can try again. After the first success, new drags leave initAngles
// alone because moveOffset already holds the turn made since.
void FPSCamera::OnRotationStarted() {
  if (camInitAng != -1.0f) return;
  CharacterMotor* player = ourPlayer.get();
  if (!player) return;
  initAngles.y = player->transform()->eulerAngles().y;
  Transform* anchor = PlayerLink::FPSCameraPosition(player);
  float pitch = anchor && anchor->parent() ? anchor->parent()->localEulerAngles().x : 0.0f;
  // Never -1 again, so this happens once.
  camInitAng = pitch == -1.0f ? 0.0f : pitch;
  allowUpdate = true;
}

// --- every frame ---------------------------------------------------------------------------

void FPSCamera::LateUpdate() {
  CharacterMotor* player = ourPlayer.get();
  if (!allowUpdate || !player) return;
  if (!weaponSet_) FollowWeaponSet();
  GameInputController* input = GameInputController::instance();
  // With no input controller the wanted offset is zero, and the view eases back to initAngles.y.
  Vector2 look = input ? input->moveOffset : Vector2{};
  bufMoveOffset = moveOffset;
  moveOffset =
      Vector3::SmoothDamp(moveOffset, {look.x, look.y, 0}, refVel, normalSmoothTime, Time::deltaTime());
  SetLocalYaw(*player->transform(), initAngles.y + moveOffset.x);
  offsY = moveOffset.y;
  // Dragging up looks up.
  if (Transform* body = PlayerLink::TopBody(player))
    SetLocalPitch(*body, -moveOffset.y);
  else
    SetLocalPitch(*transform(), -moveOffset.y);
  // Comes after the turn, so the ray starts from this frame's pose and not the last one's.
  UpdateBulletPoint();
}

bool FPSCamera::autoshootOn() const {
  GameInputController* input = GameInputController::instance();
  return input && input->autoshootEnabled;
}

// Resets the timer, so the next enemy has to stay under the aim for the full delay. Shooting is
// stopped only with auto-shoot on; fire held by hand goes on.
void FPSCamera::LoseTarget() {
  aimDelay = 0.0f;
  if (ICameraWindow* w = Window()) w->DeHighlightAim();
  CharacterMotor* player = ourPlayer.get();
  if (player && player->isNowShooting && autoshootOn()) PlayerLink::OnCursorLostAim(player);
  hasTarget = false;
}

void FPSCamera::UpdateBulletPoint() {
  CharacterMotor* player = ourPlayer.get();
  if (!cam || !player) return;
  PlayerWeaponManager* set = PlayerLink::WeaponSet(player);
  Vector2 aim = CameraInputSeams::AimScreenPosition();
  Ray ray = cam->ScreenPointToRay({aim.x, aim.y, 0});
  RaycastHit hit;
  if (!AimRay::Raycast(ray, AIM_RAY_LENGTH, layerMask, QueryTriggerInteraction::Collide, player->transform(),
                       hit)) {
    // A miss still needs a point to shoot at, so one is taken on the ray, nearer than the ray's
    // full length.
    if (set) set->bulletTargetPoint = ray.GetPoint(MISS_POINT_DISTANCE);
    if (hasTarget) LoseTarget();
    return;
  }
  if (set) set->bulletTargetPoint = hit.point;
  if (CharacterMotor* owner = PlayerLink::BodyPartOwner(hit.collider)) {
    // TeamID::None never matches, so a player without a team has only himself as friendly.
    bool friendly = owner == player || (player->myTeam != TeamID::None && owner->myTeam == player->myTeam);
    if (friendly) return;
    hasTarget = true;
    bodyPartDmgReceiver.Reset(owner);
    aimDelay += Time::deltaTime();
    if (ICameraWindow* w = Window()) w->HighlightAim();
    BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(player);
    float delay = weapon ? weapon->autoshootAimDelay : DEFAULT_AUTOSHOOT_AIM_DELAY;
    // At 60 frames a second and the default delay of 0.08, four frames give 0.067 and the fifth
    // gives 0.083, which starts the shooting. The call then repeats each frame while the enemy
    // stays under the aim.
    if (autoshootOn() && aimDelay >= delay) PlayerLink::OnCursorFindAim(player);
    return;
  }
  if (hasTarget) LoseTarget();
}

// Casts its own ray instead of reading bulletTargetPoint, so it needs neither a weapon set nor a
// finished LateUpdate. A miss gives the point at the ray's full length, and with no camera at all
// the point lies straight ahead of this object.
Vector3 FPSCamera::GetCamLookBulletPoint() const {
  Camera* c = cam ? cam : Camera::main();
  if (!c) return transform()->position() + transform()->forward() * AIM_RAY_LENGTH;
  Vector2 aim = CameraInputSeams::AimScreenPosition();
  Ray ray = c->ScreenPointToRay({aim.x, aim.y, 0});
  RaycastHit hit;
  const Transform* own = ourPlayer ? ourPlayer->transform() : nullptr;
  if (AimRay::Raycast(ray, AIM_RAY_LENGTH, layerMask, QueryTriggerInteraction::Collide, own, hit))
    return hit.point;
  return ray.GetPoint(AIM_RAY_LENGTH);
}

}  // namespace bf
