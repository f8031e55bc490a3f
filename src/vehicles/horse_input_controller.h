// The riding controls of our horse: the on-screen forward, back, left and right buttons and
// the jump; on a desktop W/S (or the arrows) gallop forward and back, A/D turn and Space jumps.
// A computer rider sets the same inputs. Every frame they go to the horse our character rides.
#pragma once

#include "platform/core/component.h"

namespace bf {

class HorseController;

class HorseInputController : public Component {
 public:
  float accel = 0, steer = 0;

  static HorseInputController* instance();
  static HorseController* horseController();

  void OnAccelDown() { touchAccel_ = 1; }
  void OnAccelUp() { touchAccel_ = 0; }
  void OnBrakeDown() { touchAccel_ = -1; }
  void OnBrakeUp() { touchAccel_ = 0; }
  void OnLeftDown() { touchSteer_ = -1; }
  void OnLeftUp() { touchSteer_ = 0; }
  void OnRightDown() { touchSteer_ = 1; }
  void OnRightUp() { touchSteer_ = 0; }
  void OnJumpBtnClick();
  void ShootBtnDown();
  void ShootBtnUp();
  void StopAllActions();
  // A computer rider's inputs; they hold until changed.
  void SetRiderInputs(float forward, float turn, bool jump);

  void Awake() override;
  void Update() override;
  void OnDisable() override { StopAllActions(); }
  void OnDestroy() override;

 private:
  float touchAccel_ = 0, touchSteer_ = 0;
  bool riderSet_ = false, riderJump_ = false;
  float riderAccel_ = 0, riderSteer_ = 0;
};

}  // namespace bf
