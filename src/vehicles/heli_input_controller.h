// The flying controls of our helicopter: the on-screen stick turns it and flies it forward or
// back, the engine buttons climb and sink; on a desktop W/S (or the arrows) fly forward and
// back, A/D turn, Space climbs and Ctrl sinks. A computer pilot sets the same inputs. Every
// frame they go to the helicopter our character flies.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class HelicopterController;

class HeliInputController : public Component {
 public:
  Vector2 joystickDelta;

  static HeliInputController* instance();
  static HelicopterController* myHeli();

  // The on-screen stick (IJoystickListener's call).
  void SetDelta(Vector2 delta) { joystickDelta = delta; }
  void OnEngineUpBtnDown() { touchLift_ = 1; }
  void OnEngineUpBtnUp() { touchLift_ = 0; }
  void OnEngineDownBtnDown() { touchLift_ = -1; }
  void OnEngineDownBtnUp() { touchLift_ = 0; }
  void ShootBtnDown();
  void ShootBtnUp();
  void StopAllActions();
  // A computer pilot's stick and engine input; they hold until changed.
  void SetPilotInputs(Vector2 stick, float lift);

  void Awake() override;
  void Update() override;
  void OnDisable() override { StopAllActions(); }
  void OnDestroy() override;

 private:
  float touchLift_ = 0;
  bool pilotSet_ = false;
  Vector2 pilotStick_;
  float pilotLift_ = 0;
};

}  // namespace bf
