/*
 * Places the camera behind a target through a helper object, the looker, which sits at the target
 * and turns after it with a lag. SetTarget takes over the car's follow settings and snaps the view
 * into place; after that LateUpdate calls Follow with the frame time. Follow eases the look
 * direction and the looker's axes, then derives the camera's position and rotation from them. The
 * distance grows with the car's speed.
 */
#include "camera_input/car_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "vehicles/car_clone_assist.h"
#include "vehicles/car_controller.h"

namespace bf {

namespace {

// The share covered in `dt` when `perStep` is covered every reference step.
float Share(float perStep, float dt) {
  // Compounding makes the easing independent of frame rate: with 0.1 per 0.02 s step, a 0.04 s
  // frame covers 1 - 0.9 * 0.9 = 0.19, the same as two steps.
  return 1.0f - std::pow(1.0f - perStep, dt / CarCamera::REFERENCE_STEP);
}

// Turns direction `a` toward `b` by the share `t` of the angle between them (about the
// vertical when they point opposite ways).
Vector3 SlerpDir(Vector3 a, Vector3 b, float t) {
  // `b` must already have unit length; a zero `a` has no direction and is replaced by it.
  a = a.sqrMagnitude() > 1e-8f ? a.normalized() : b;
  float dot = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
  float angle = std::acos(dot) * Mathf::Rad2Deg;
  if (angle < 1e-3f) return b;
  Vector3 axis = Vector3::Cross(a, b);
  if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::up();
  return Quaternion::AngleAxis(angle * t, axis.normalized()) * a;
}

}  // namespace

CarCamera* CarCamera::OfMainCamera() {
  Camera* main = Camera::main();
  if (!main) return nullptr;
  if (auto* existing = main->GetComponent<CarCamera>()) return existing;
  auto* cam = main->gameObject()->AddComponent<CarCamera>();
  cam->SetEnabled(false);
  return cam;
}

Transform* CarCamera::target() const {
  GameObject* go = targetObject_.get();
  return go ? go->transform() : nullptr;
}

void CarCamera::SetTarget(Transform* t) {
  targetObject_.Reset(t ? t->gameObject() : nullptr);
  // A target without a car controller leaves the previous follow settings in force.
  if (auto* car = t ? t->gameObject()->GetComponent<CarController>() : nullptr)
    camParams = car->camFollowSettings;
  Initialize();
}

void CarCamera::Initialize() {
  // The looker is created once and reused for later targets.
  if (!looker_) looker_.Reset(GameObject::Create("Camera Looker"));
  Transform* t = target();
  if (!t) return;
  Vector3 fwd = t->forward();
  if (stayFlat) fwd.y = 0;
  // A target pointing straight up or down has nothing left once flattened, so the world's forward
  // is used.
  forwardLook = fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vector3::forward();
  upLook = stayFlat ? Vector3::up() : t->up();
  lookDir = {0, 0, 1};
  xInputAxis = 0;
  yInputAxis = 1;
  Follow(0);  // starts in place, not swinging in from the on-foot view
}

void CarCamera::Enable() {
  SetEnabled(true);
  // Detached with its world place kept, so a former parent no longer moves the camera.
  transform()->SetParent(nullptr, true);
  if (Camera* c = GetComponent<Camera>()) {
    c->nearClipPlane = NEAR_CLIP;
    c->fieldOfView = FIELD_OF_VIEW;
  }
}

void CarCamera::Disable() { SetEnabled(false); }

float CarCamera::DistanceAt(float speed) const {
  // With a `speedDistanceK` of 0.4, speed 50 lengthens the base distance by a fifth.
  return camParams.diastance + camParams.speedDistanceK * camParams.diastance * (speed / 100.0f);
}

float CarCamera::TargetSpeed() const {
  Transform* t = target();
  auto* car = t ? t->gameObject()->GetComponent<CarController>() : nullptr;
  if (!car) return 0;
  // Without local physics the speed comes from the streamed value, made positive so that reversing
  // cannot pull the camera closer.
  if (car->physicsEnabled()) return car->CurrentSpeed();
  CarCloneAssist* assist = car->carCloneAssist.get();
  return assist ? std::abs(assist->StreamedSpeed()) : 0.0f;
}

void CarCamera::LateUpdate() { Follow(Time::deltaTime()); }

void CarCamera::Follow(float dt) {
  Transform* t = target();
  GameObject* looker = looker_.get();
  if (!t || !looker || !t->gameObject()->activeInHierarchy()) return;
  Vector3 targetForward = t->forward();
  if (stayFlat) targetForward.y = 0;
  Vector3 targetUp = stayFlat ? Vector3::up() : t->up();
  Vector3 input{xInputAxis, 0, yInputAxis};
  // No input at all means looking forward.
  Vector3 wanted = input.sqrMagnitude() > 0 ? input.normalized() : Vector3{0, 0, 1};
  // A zero time step means jump straight to the goal, which Initialize relies on.
  bool snap = dt <= 0;
  float turn = snap ? 1.0f : Share(LOOK_TURN, dt);
  float follow = snap ? 1.0f : Share(FOLLOW, dt);
  lookDir = SlerpDir(lookDir, wanted, turn);
  // The eased vectors are not normalized again; only their directions matter to LookRotation.
  // Blending between opposite directions can pass near zero, and then the looker keeps its last
  // rotation.
  forwardLook += (targetForward - forwardLook) * follow;
  upLook += (targetUp - upLook) * follow;
  Transform* lt = looker->transform();
  if (forwardLook.sqrMagnitude() > 1e-6f) lt->SetRotation(Quaternion::LookRotation(forwardLook, upLook));
  lt->SetPosition(t->position());
  float d = DistanceAt(TargetSpeed());
  // In the looker's frame, looking forward at distance 6 and height 2 gives (0, 2, -6), behind the
  // car; looking back gives (0, 2, 6), in front of it.
  Vector3 local{-lookDir.x * d, -lookDir.y * d + camParams.height, -lookDir.z * d};
  transform()->SetPosition(lt->TransformPoint(local));
  // Looks over the car toward the way it goes, a little down at the road ahead.
  Vector3 aim = lt->TransformDirection(lookDir) - lt->up() * (camParams.height / std::max(d, 1.0f)) * 0.35f;
  transform()->SetRotation(Quaternion::LookRotation(aim, lt->up()));
  // A set angle replaces the pitch just computed instead of adding to it, while yaw and roll are
  // kept.
  if (stayFlat && camParams.angle != 0) {
    Vector3 e = transform()->localEulerAngles();
    transform()->SetLocalRotation(Quaternion::Euler(camParams.angle, e.y, e.z));
  }
}

}  // namespace bf
