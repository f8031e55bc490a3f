/*
 * Follows the route by turning the direction to the current point into pedal values each frame and
 * handing them to the car's or the horse's input controller. Update finds the vehicle, measures
 * its speed and distance, changes point when needed and asks Toward for the pedals. Too little
 * speed under throttle starts a timed reversing phase that overrides those pedals. The route wraps
 * around, so its last point leads back to the first.
 */
#include "vehicles/vehicle_autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "vehicles/car_controller.h"
#include "vehicles/car_input_controller.h"
#include "vehicles/horse_controller.h"
#include "vehicles/horse_input_controller.h"

namespace bf {

// Works in the ground plane. Steering grows with the signed angle and is full from 35 degrees on:
// facing +z with the point 45 degrees to the right gives steer 1 and throttle 0.7.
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
  HorseController* horse = car ? nullptr : HorseInputController::horseController();
  HorseInputController* rider = HorseInputController::instance();
  Transform* t = car && input ? car->transform() : (horse && rider ? horse->transform() : nullptr);
  if (!t || route.empty()) {
    // Forgetting the last position keeps a change of vehicle from counting as distance or speed.
    hasLast_ = false;
    return;
  }
  // The pedals of a car; on a horse the throttle gallops, the brake backs up and a stuck horse
  // jumps as it backs out.
  auto apply = [&](float throttle, float brakePedal, float steer) {
    // A horse takes one axis for both pedals: throttle 0 with brake 1 becomes -1 plus a jump.
    if (car)
      input->SetDriverInputs(throttle, brakePedal, steer, false);
    else
      rider->SetRiderInputs(throttle > 0 ? throttle : -brakePedal, steer, brakePedal > 0 && throttle == 0);
  };
  riding_ = car == nullptr;
  float dt = Time::deltaTime();
  Vector3 pos = t->position();
  float speed = car ? car->CurrentSpeed() : (hasLast_ && dt > 0 ? (pos - last_).magnitude() / dt : 0.0f);
  if (hasLast_) distanceDriven += (pos - last_).magnitude();
  last_ = pos;
  hasLast_ = true;
  sinceReport_ += dt;
  if (sinceReport_ >= REPORT_EVERY) {
    sinceReport_ = 0;
    Log::Info(std::string("vehicle: ") + (car ? "driven " : "ridden ") +
              std::to_string(static_cast<int>(distanceDriven)) + " m");
  }
  onPoint_ += dt;
  Vector3 target = route[point_];
  Vector3 flat = target - pos;
  flat.y = 0;
  if (flat.magnitude() < REACHED || onPoint_ > GIVE_UP_TIME) NextPoint();
  // Reads the route again because NextPoint may just have moved on from `target`.
  Pedals p = Toward(pos, t->forward(), route[point_], speed);
  if (reversing_ > 0) {
    reversing_ -= dt;
    // Steering is mirrored because a vehicle backing up turns its nose the other way.
    apply(0, 1, -p.steer);
    return;
  }
  stuck_ = p.throttle > 0 && speed < STUCK_SPEED ? stuck_ + dt : 0;
  if (stuck_ > STUCK_TIME) {
    stuck_ = 0;
    reversing_ = REVERSE_TIME;
  }
  apply(p.throttle, p.brake, p.steer);
}

void VehicleAutopilot::OnDestroy() {
  Log::Info(std::string("vehicle: ") + (riding_ ? "ridden " : "driven ") +
            std::to_string(static_cast<int>(distanceDriven)) + " m in all");
}

}  // namespace bf
