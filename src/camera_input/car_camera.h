// The view while driving a car or a motorbike: it follows from behind and above, swings round
// smoothly when the car turns, backs off as the car speeds up and can look backward. The
// camera switcher turns it on with the car as target.
#pragma once

#include "camera_input/base_camera.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "vehicles/car_cam_params.h"

namespace bf {

class CarController;
class GameObject;

class CarCamera : public BaseCamera {
 public:
  static constexpr float FIELD_OF_VIEW = 60.0f;
  static constexpr float NEAR_CLIP = 0.3f;
  // Share of the way toward the wanted value covered per REFERENCE_STEP seconds.
  static constexpr float LOOK_TURN = 0.1f;
  static constexpr float FOLLOW = 0.05f;
  static constexpr float REFERENCE_STEP = 0.02f;

  CarCamParams camParams;
  float xInputAxis = 0, yInputAxis = 1;  // (0, 1) looks forward, y = -1 looks back
  Vector3 lookDir{0, 0, 1};
  Vector3 forwardLook{0, 0, 1}, upLook{0, 1, 0};
  bool stayFlat = true;

  void SetTarget(Transform* target) override;
  Transform* target() const;
  void Initialize();
  void Enable() override;
  void Disable() override;
  void EnterBackViewMode() { yInputAxis = -1; }
  void OutFromBackViewMode() { yInputAxis = 1; }
  bool IsInBackViewMode() const { return yInputAxis == -1; }
  void SetInput(float x, float y) { xInputAxis = x, yInputAxis = y; }
  // The follow distance at `speed` units/s.
  float DistanceAt(float speed) const;
  // Moves the camera one step of `dt` seconds toward its place behind the target.
  void Follow(float dt);

  // The car camera of the main camera, added there (switched off) on first use.
  static CarCamera* OfMainCamera();

  void LateUpdate() override;

 private:
  float TargetSpeed() const;
  Ref<GameObject> targetObject_;
  Ref<GameObject> looker_;
};

}  // namespace bf
