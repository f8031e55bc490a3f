// The view at the moment of our death: the camera pulls back and up from where it was, then
// follows the killer from a fixed side offset, or stays put when no killer is known. Also the
// camera switcher's killer-view steps (ActivateKillercamera, DisableKillerCamera), kept here so
// the switcher only forwards to them.
#pragma once

#include "camera_input/base_camera.h"
#include "platform/core/object.h"

namespace bf {

class CarOrPlayerSwitcher;
class GameObject;

class KillerCamera : public BaseCamera {
 public:
  static constexpr float PULL_BACK = 2.9f;
  static constexpr float PULL_UP = 0.65f;
  static constexpr float MOVE_TIME = 0.4f;
  static constexpr float HOLD_TIME = 0.4f;
  static constexpr float FOLLOW_SIDE = 3.0f;  // along the world x axis
  static constexpr float FOLLOW_UP = 1.92f;
  static constexpr float LOOK_UP = 1.47f;

  // What the camera looks at (its object, so that a target gone leaves none).
  Ref<GameObject> targetObject;
  bool lookingFX = false;  // the pull-back move is running

  // The killer camera of the main camera, added there on first use; null without a main camera.
  static KillerCamera* OfMainCamera();
  Transform* target() const;

  void SetTarget(Transform* target) override;
  void Enable() override;
  void Disable() override;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  Sequence PullBackCRT();
};

// The camera switcher's killer view: the switcher's operations of the same names forward here.
// A scene without a switcher still gets the killer view at our death: the killer camera then
// serves the character's camera calls itself.
namespace killer_view {
// Every other camera of the main camera off; the killer camera looks at `target` and is on.
void ActivateKillercamera(Transform* target);
// Respawns our character; if the killer camera is in charge, it goes off and the first-person
// camera on. `withRespawn` is not consulted: a match end also brings the character back.
void DisableKillerCamera(bool withRespawn);
bool IsKillerCameraActive();
}  // namespace killer_view

}  // namespace bf
