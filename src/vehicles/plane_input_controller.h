// The flying controls of our plane: the on-screen stick rolls it into turns (x) and lifts or
// drops the nose (y, up climbs), the engine buttons open and close the throttle; on a desktop
// W opens the throttle and S closes it, A/D roll, Space or the up arrow lift the nose, Ctrl or
// the down arrow drop it. A computer pilot sets the same inputs. Every frame they go to the
// plane our character flies.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class PlaneController;

class PlaneInputController : public Component {
 public:
  Vector2 joystickDelta;

  static PlaneInputController* instance();
  static PlaneController* myPlane();

  void SetDelta(Vector2 delta) { joystickDelta = delta; }
  // The plane's engine buttons: up opens the throttle (an engine input of -1), down closes it.
  void OnEngineUpBtnDown() { touchEngine_ = -1; }
  void OnEngineUpBtnUp() { touchEngine_ = 0; }
  void OnEngineDownBtnDown() { touchEngine_ = 1; }
  void OnEngineDownBtnUp() { touchEngine_ = 0; }
  void ShootBtnDown();
  void ShootBtnUp();
  void StopAllActions();
  // A computer pilot's stick and engine input; they hold until changed.
  void SetPilotInputs(Vector2 stick, float engine);

  void Awake() override;
  void Update() override;
  void OnDisable() override { StopAllActions(); }
  void OnDestroy() override;

 private:
  float touchEngine_ = 0;
  bool pilotSet_ = false;
  Vector2 pilotStick_;
  float pilotEngine_ = 0;
};

}  // namespace bf
