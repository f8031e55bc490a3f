#include "vehicles/vehicle_autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_input_controller.h"

namespace bf {

VehicleAutopilot::Pedals VehicleAutopilot::Toward(Vector3 pos, Vector3 forward, Vector3 target, float speed) {
  Vector3 to = target - pos;
  to.y = 0;
  forward.y = 0;
  Pedals p;
  if (to.sqrMagnitude() < 1e-4f || forward.sqrMagnitude() < 1e-6f) return p;
  to = to.normalized();
  forward = forward.normalized();
  float cross = forward.z * to.x - forward.x * to.z;  // > 0: the point lies to the right
  float angle = std::atan2(cross, Vector3::Dot(forward, to)) * Mathf::Rad2Deg;
  p.steer = std::clamp(angle / 35.0f, -1.0f, 1.0f);
  float sharp = std::abs(angle);
  // Full throttle on the straight, a lift and a dab of brake into sharp turns at speed.
  p.throttle = sharp < 30 ? 1.0f : (sharp < 90 ? 0.7f : 0.45f);
  if (sharp > 60 && speed > 14) p.throttle = 0, p.brake = 0.5f;
  return p;
}

void VehicleAutopilot::NextPoint() {
  if (route.empty()) return;
  point_ = (point_ + 1) % static_cast<int>(route.size());
  onPoint_ = 0;
}

void VehicleAutopilot::Update() {
  CarController* car = CarInputController::OurCar();
  CarInputController* input = CarInputController::instance();
  if (!car || !input || route.empty()) {
    hasLast_ = false;
    return;
  }
  float dt = Time::deltaTime();
  Vector3 pos = car->transform()->position();
  if (hasLast_) distanceDriven += (pos - last_).magnitude();
  last_ = pos;
  hasLast_ = true;
  sinceReport_ += dt;
  if (sinceReport_ >= REPORT_EVERY) {
    sinceReport_ = 0;
    Log::Info("vehicle: driven " + std::to_string(static_cast<int>(distanceDriven)) + " m");
  }
  onPoint_ += dt;
  Vector3 target = route[point_];
  Vector3 flat = target - pos;
  flat.y = 0;
  if (flat.magnitude() < REACHED || onPoint_ > GIVE_UP_TIME) NextPoint();
  float speed = car->CurrentSpeed();
  Pedals p = Toward(pos, car->transform()->forward(), route[point_], speed);
  if (reversing_ > 0) {
    reversing_ -= dt;
    input->SetDriverInputs(0, 1, -p.steer, false);
    return;
  }
  stuck_ = p.throttle > 0 && speed < STUCK_SPEED ? stuck_ + dt : 0;
  if (stuck_ > STUCK_TIME) {
    stuck_ = 0;
    reversing_ = REVERSE_TIME;
  }
  input->SetDriverInputs(p.throttle, p.brake, p.steer, false);
}

void VehicleAutopilot::OnDestroy() {
  Log::Info("vehicle: driven " + std::to_string(static_cast<int>(distanceDriven)) + " m in all");
}

}  // namespace bf
