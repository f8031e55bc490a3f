// A computer driver for our car or rider of our horse: it goes from point to point of a route
// at a brisk pace, backs out when it is stuck against something, and keeps count of the
// distance travelled.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class CarController;

class VehicleAutopilot : public Component {
 public:
  static constexpr float REACHED = 7.0f;        // units from a point that count as there
  static constexpr float STUCK_SPEED = 1.0f;    // units/s below which the car is stuck
  static constexpr float STUCK_TIME = 1.5f;     // seconds stuck before backing out
  static constexpr float REVERSE_TIME = 1.2f;   // seconds of backing out
  static constexpr float GIVE_UP_TIME = 15.0f;  // seconds before a point out of reach is dropped
  static constexpr float REPORT_EVERY = 5.0f;   // seconds between log lines

  std::vector<Vector3> route;
  float distanceDriven = 0;

  // Throttle, brake and steering toward `target` for a car at `pos` facing `forward`.
  struct Pedals {
    float throttle = 0, brake = 0, steer = 0;
  };
  static Pedals Toward(Vector3 pos, Vector3 forward, Vector3 target, float speed);

  void Update() override;
  void OnDestroy() override;

 private:
  void NextPoint();
  int point_ = 0;
  float onPoint_ = 0, stuck_ = 0, reversing_ = 0, sinceReport_ = 0;
  bool hasLast_ = false, riding_ = false;
  Vector3 last_;
};

}  // namespace bf
