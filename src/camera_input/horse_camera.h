// The view while riding a horse (and flying a plane): it follows from behind at a damped
// distance and height, swings round after the target's heading, looks over it at a fixed pitch
// and never rolls. A far view and a fixed view over the arena can be chosen by a control.
#pragma once

#include <cstdint>

#include "camera_input/base_camera.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "vehicles/car_cam_params.h"

namespace bf {

class GameObject;

class HorseCamera : public BaseCamera {
 public:
  static constexpr float FIELD_OF_VIEW = 60.0f;
  static constexpr float NEAR_CLIP = 0.3f;
  static constexpr float HEIGHT_DAMPING = 7.0f;
  static constexpr float ARENA_MOVE_TIME = 1.0f;
  static constexpr Vector3 ARENA_VIEW_POS{0, 15, 0};
  static constexpr Vector3 ARENA_LOOK_AT{0, 5, 50};

  CarCamParams camFollowSettings;
  uint8_t typeOfCameraView = 0;  // 0 near, 1 far, 2 fixed arena view
  float initNearDistance = 8;
  float distance = 0;
  float rotationDamping = 5.5f;
  float distanceDamping = 2;
  float wantedDistance = 0;
  Vector3 fixedCarPos;
  float FixTime = 0;
  // Chasing a plane: the view also tilts to keep it in sight as it climbs and dives.
  bool lookAtTarget = false;

  // The horse camera of the main camera, added there (switched off) on first use.
  static HorseCamera* OfMainCamera();

  // Follows `target`, with the follow values of its horse (or plane).
  void SeTarget(Transform* target);
  void SetTarget(Transform* target) override { SeTarget(target); }
  Transform* target() const;
  void Enable() override;
  void Disable() override { SetEnabled(false); }
  void SetType(uint8_t type);
  void updateDistance(float carSpeedCoefficient) {
    wantedDistance = (carSpeedCoefficient + 1) * initNearDistance;
  }
  // One step of `dt` seconds of the chosen view.
  void Follow(float dt);

  void Start() override;
  void LateUpdate() override;

 private:
  void NearFollow(float dt);
  void ArenaView();
  Ref<GameObject> target_;
  bool started_ = false;
};

}  // namespace bf
