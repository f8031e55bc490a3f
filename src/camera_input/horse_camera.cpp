/*
 * Follows a ridden horse or a plane from behind, or glides to a fixed view of the arena. SeTarget
 * picks the follow settings and places the camera, and LateUpdate then goes through Follow, where
 * typeOfCameraView chooses between NearFollow and ArenaView. NearFollow reads the camera's own
 * last pose as the state it smooths from, so anything else that moves the camera also shifts the
 * smoothing.
 */
#include "camera_input/horse_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "vehicles/horse_controller.h"
#include "vehicles/plane_controller.h"

namespace bf {

HorseCamera* HorseCamera::OfMainCamera() {
  Camera* main = Camera::main();
  if (!main) return nullptr;
  if (auto* existing = main->GetComponent<HorseCamera>()) return existing;
  auto* cam = main->gameObject()->AddComponent<HorseCamera>();
  cam->SetEnabled(false);
  return cam;
}

void HorseCamera::Start() {
  // SeTarget calls this too, possibly before the engine does; the guard keeps a second run from
  // resetting the distances.
  if (started_) return;
  started_ = true;
  distance = wantedDistance = initNearDistance;
  rotationDamping = 7;
}

Transform* HorseCamera::target() const {
  GameObject* go = target_.get();
  return go ? go->transform() : nullptr;
}

void HorseCamera::SeTarget(Transform* t) {
  Start();
  target_.Reset(t ? t->gameObject() : nullptr);
  if (!t) return;
  lookAtTarget = false;
  if (auto* horse = t->gameObject()->GetComponent<HorseController>()) {
    camFollowSettings = horse->camFollowSettings;
  } else if (auto* plane = t->gameObject()->GetComponent<PlaneController>()) {
    camFollowSettings = plane->camFollowSettings;
    lookAtTarget = true;
  }
  // Starts behind the target, not swinging in from wherever the camera was.
  Vector3 back = t->forward();
  // Despite its name this is the target's flat forward direction, subtracted below to get behind
  // it. A target pointing straight up or down has none, so the world's forward is used.
  back.y = 0;
  back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
  transform()->SetPosition(t->position() - back * camFollowSettings.diastance +
                           Vector3::up() * camFollowSettings.height);
  transform()->SetRotation(Quaternion::LookRotation(back));
  // A step of zero means no smoothing: the yaw set above is kept, and distance and height are
  // taken exactly.
  Follow(0);
}

void HorseCamera::Enable() {
  SetEnabled(true);
  transform()->SetParent(nullptr, true);
  if (Camera* c = GetComponent<Camera>()) {
    c->nearClipPlane = NEAR_CLIP;
    c->fieldOfView = FIELD_OF_VIEW;
  }
}

void HorseCamera::SetType(uint8_t type) {
  typeOfCameraView = type;
  if (type == 2) {
    // The place and time at which the glide of ArenaView begins.
    fixedCarPos = transform()->position();
    FixTime = Time::time();
  } else if (type == 1) {
    initNearDistance = 15;
  } else if (type == 0) {
    initNearDistance = 8;
  }
}

void HorseCamera::LateUpdate() { Follow(Time::fixedDeltaTime()); }

void HorseCamera::Follow(float dt) {
  if (typeOfCameraView == 2)
    ArenaView();
  else
    NearFollow(dt);
}

void HorseCamera::NearFollow(float dt) {
  Transform* t = target();
  if (!t) return;
  const CarCamParams& p = camFollowSettings;
  distance = p.diastance + (wantedDistance - p.diastance) * std::clamp(dt * distanceDamping, 0.0f, 1.0f);
  // LerpAngle takes the short way round through 360. With a damping of 7 and a step of 0.02 the
  // factor is 0.14, so a heading 90 degrees off is closed by 12.6 in the first step.
  float yaw = Mathf::LerpAngle(transform()->eulerAngles().y, t->eulerAngles().y,
                               std::clamp(rotationDamping * dt, 0.0f, 1.0f));
  Vector3 pos = t->position() - (Quaternion::Euler(0, yaw, 0) * Vector3::forward()) * distance;
  // Height is smoothed from the camera's present height, so it must be read before SetPosition.
  float current = transform()->position().y;
  pos.y = current + (t->position().y + p.height - current) * std::clamp(HEIGHT_DAMPING * dt, 0.0f, 1.0f);
  if (dt <= 0) pos.y = t->position().y + p.height;
  transform()->SetPosition(pos);
  Vector3 look = t->position() + Vector3::up() * p.height - pos;
  float lookYaw = look.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(look).eulerAngles().y : yaw;
  float pitch = p.angle;
  if (lookAtTarget && look.sqrMagnitude() > 1e-6f) {
    Vector3 flat{look.x, 0, look.z};
    // Negative pitch looks up. With the aimed point 5 above and 5 ahead of the camera the tilt is
    // 45, which is taken off the fixed angle.
    pitch += -std::atan2(look.y, std::max(flat.magnitude(), 1e-3f)) * Mathf::Rad2Deg;
  }
  // Never rolls: the pitch is the fixed angle (plus, for a plane, the tilt toward it), the
  // heading looks at the target.
  transform()->SetRotation(Quaternion::Euler(pitch, lookYaw, 0));
}

// Needs no target. k grows evenly from 0 to 1 over ARENA_MOVE_TIME and then stays at 1, which
// holds the camera at ARENA_VIEW_POS. The rotation is worked out from the new position, so the
// look-at point stays centred all the way.
void HorseCamera::ArenaView() {
  float k = std::clamp((Time::time() - FixTime) / ARENA_MOVE_TIME, 0.0f, 1.0f);
  Vector3 pos = fixedCarPos + (ARENA_VIEW_POS - fixedCarPos) * k;
  transform()->SetPosition(pos);
  transform()->SetRotation(Quaternion::LookRotation(ARENA_LOOK_AT - pos));
}

}  // namespace bf
