/*
 * Runs the view after our character's death and can stand in for the camera switcher. Activation
 * switches the main camera's other views off, and setting the target starts a timed move away from
 * the current pose; while lookingFX is set, LateUpdate leaves the transform to that move.
 * Afterwards LateUpdate places the camera beside the target each frame. Disabling ends the move
 * and forgets the target, and control goes back to the first-person camera.
 */
#include "camera_input/killer_camera.h"

#include <vector>

#include "camera_input/car_or_player_switcher.h"
#include "camera_input/fps_camera.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "character/character_seams.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace bf {

namespace {

// Serves the character's camera calls while no switcher registers for them.
class KillerCameraHooks : public ICharacterCameras {
 public:
  void GetOutFromCar() override {
    if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->GetOutFromCar();
  }
  void ActivateKillercamera(Transform* target) override { killer_view::ActivateKillercamera(target); }
  void RefreshTPSCamFollowSettings(const TPSCamSettingsArray& list) override {
    if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->RefreshTPSCamFollowSettings(list);
  }
};

KillerCameraHooks& Hooks() { return Device::Current().Get<KillerCameraHooks>(); }

Transform* OurPlayerTransform() {
  CharacterMotor* ours = PlayerLink::OurPlayer();
  return ours ? ours->transform() : nullptr;
}

}  // namespace

KillerCamera* KillerCamera::OfMainCamera() {
  Camera* main = Camera::main();
  if (!main) return nullptr;
  if (auto* existing = main->GetComponent<KillerCamera>()) return existing;
  auto* cam = main->gameObject()->AddComponent<KillerCamera>();
  cam->SetEnabled(false);
  return cam;
}

void KillerCamera::Awake() {
  CharacterSeams& hooks = CharacterSeams::Current();
  // A handler that is already registered keeps its place; OnDestroy likewise clears the slot only
  // if it still holds ours.
  if (!hooks.cameras) hooks.cameras = &Hooks();
}

void KillerCamera::OnDestroy() {
  CharacterSeams& hooks = CharacterSeams::Current();
  if (hooks.cameras == &Hooks()) hooks.cameras = nullptr;
}

Transform* KillerCamera::target() const {
  GameObject* go = targetObject.get();
  return go ? go->transform() : nullptr;
}

void KillerCamera::SetTarget(Transform* t) {
  transform()->SetParent(nullptr, true);
  targetObject.Reset(t ? t->gameObject() : nullptr);
  // A move still running is stopped first, so that two moves don't write the same transform.
  StopAllSequences();
  StartSequence(PullBackCRT());
}

// From (0, 2, 0) facing along z the camera ends at (0, 2.65, -2.9), turned about 13 degrees down
// towards the point it left. Time is added before the blend and the factor is clamped, so the last
// step lands on the end pose even if a frame overshoots.
Sequence KillerCamera::PullBackCRT() {
  lookingFX = true;
  Transform* tr = transform();
  Vector3 startPos = tr->position();
  Quaternion startRot = tr->rotation();
  Vector3 endPos = startPos - tr->forward() * PULL_BACK + Vector3::up() * PULL_UP;
  Quaternion endRot = Quaternion::LookRotation(startPos - endPos);
  for (float t = 0; t < MOVE_TIME;) {
    t += Time::deltaTime();
    float k = Mathf::Clamp01(t / MOVE_TIME);
    tr->SetPosition(Vector3::Lerp(startPos, endPos, k));
    tr->SetRotation(Quaternion::Lerp(startRot, endRot, k));
    co_await WaitFrame{};
  }
  co_await WaitSeconds{HOLD_TIME};
  // Without a killer the camera looks at ourselves and stays where the move ended.
  if (target() != OurPlayerTransform()) lookingFX = false;
}

// With the target at (10, 0, 5) the camera stands at (7, 1.92, 5) and looks at (10, 1.47, 5). Once
// the target is gone it stays where it is.
void KillerCamera::LateUpdate() {
  Transform* t = target();
  if (lookingFX || !t) return;
  Vector3 at = t->position();
  transform()->SetPosition(at - Vector3::right() * FOLLOW_SIDE + Vector3::up() * FOLLOW_UP);
  transform()->LookAt(at + Vector3::up() * LOOK_UP);
}

void KillerCamera::Enable() {
  SetEnabled(true);
  transform()->SetParent(nullptr, true);
}

void KillerCamera::Disable() {
  StopAllSequences();
  SetEnabled(false);
  // The stopped move can no longer clear this itself.
  lookingFX = false;
  targetObject.Reset();
}

// --- the switcher's killer view -----------------------------------------------------------

namespace killer_view {

void ActivateKillercamera(Transform* target) {
  KillerCamera* killer = KillerCamera::OfMainCamera();
  if (!killer) return;
  for (BaseCamera* cam : killer->gameObject()->GetComponents<BaseCamera>())
    if (cam != killer && cam->enabled()) cam->Disable();
  killer->Enable();
  killer->SetTarget(target);
  if (CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance()) s->activeCamera.Reset(killer);
}

bool IsKillerCameraActive() {
  Camera* main = Camera::main();
  KillerCamera* killer = main ? main->GetComponent<KillerCamera>() : nullptr;
  return killer && killer->enabled();
}

void DisableKillerCamera(bool /*withRespawn*/) {
  // The respawn comes before the check, so it happens whichever camera is in charge.
  if (CharacterMotor* ours = PlayerLink::OurPlayer()) ours->Respawn();
  if (!IsKillerCameraActive()) return;
  Camera::main()->GetComponent<KillerCamera>()->Disable();
  CarOrPlayerSwitcher* s = CarOrPlayerSwitcher::instance();
  // With a switcher its own first-person reference counts and the change goes through it;
  // otherwise the main camera's component is enabled directly.
  FPSCamera* fps = s ? s->fpsCam.get() : Camera::main()->GetComponent<FPSCamera>();
  if (s && fps)
    s->SwitchOnFootCamera(fps);
  else if (fps)
    fps->Enable();
}

}  // namespace killer_view
}  // namespace bf
