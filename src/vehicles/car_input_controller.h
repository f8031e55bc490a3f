// The driving controls of our car: the on-screen pedals and steering buttons, and on a desktop
// W/S or the arrows for throttle and brake, A/D to steer and Space for the hand brake. Every
// frame the inputs go to the car our character sits in.
#pragma once

#include "platform/core/component.h"

namespace bf {

class CarController;

class CarInputController : public Component {
 public:
  // Applied when neither pedal is pressed, so that a car let go of stops and stays.
  static constexpr float REST_PARKING_BRAKE = 0.63181f;

  float accel = 0, brake = 0, steer = 0, ebrake = 0;

  // The car our character drives on this device, or null.
  static CarController* OurCar();
  static CarInputController* instance();

  void OnAccelDown() { touchAccel_ = 1; }
  void OnAccelUp() { touchAccel_ = 0; }
  void OnBrakeDown() { touchBrake_ = 1; }
  void OnBrakeUp() { touchBrake_ = 0; }
  void OnLeftDown() { touchSteer_ = -1; }
  void OnLeftUp() { touchSteer_ = 0; }
  void OnRightDown() { touchSteer_ = 1; }
  void OnRightUp() { touchSteer_ = 0; }
  void OnHandBrakeDown() { touchHandBrake_ = true; }
  void OnHandBrakeUp() { touchHandBrake_ = false; }
  void StopAllActions();

  // Pedals and wheel of a computer driver (or a test); they hold until changed.
  void SetDriverInputs(float throttle, float brakePedal, float steering, bool handBrake);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ReadInputs(float& throttle, float& brakePedal, float& steering, bool& handBrake) const;
  float touchAccel_ = 0, touchBrake_ = 0, touchSteer_ = 0;
  bool touchHandBrake_ = false;
  bool driverSet_ = false;
  float driverAccel_ = 0, driverBrake_ = 0, driverSteer_ = 0;
  bool driverHandBrake_ = false;
};

}  // namespace bf
