#include "brawlfield/vehicle_start.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "camera_input/car_or_player_switcher.h"
#include "character/character_motor.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/physics/physics.h"
#include "vehicles/flight_autopilot.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_autopilot.h"
#include "vehicles/vehicle_templates.h"

namespace bf::app {

namespace {

constexpr float BESIDE = 4.0f;     // units to the right of our character
constexpr int SETTLE_FRAMES = 20;  // the car lands on its wheels before we get in
constexpr int HEADINGS = 16;
constexpr float WING_HALF_SPAN = 4.3f;
constexpr float GROUND_STEP = 4.0f;

struct Pose {
  Vector3 position;
  Quaternion rotation;
  float run = 0;  // clear ground ahead
};
constexpr size_t HELI_LOOP_POINTS = 4;
constexpr float PLANE_LOOP_RADIUS = 55.0f;
constexpr float HELI_LOOP_RADIUS = 40.0f;
constexpr float RUNWAY_PROBE = 200.0f;

// How far a plane standing at `at` facing `dir` rolls before its wheels or wingtips meet
// something or the ground ends.
float ClearRun(Vector3 at, Vector3 dir) {
  Vector3 side = Vector3::Cross(Vector3::up(), dir).normalized();
  float clear = RUNWAY_PROBE;
  for (Vector3 offset :
       {Vector3::up() * 0.4f, Vector3::up() * 1.3f, Vector3::up() * 1.3f + side * WING_HALF_SPAN,
        Vector3::up() * 1.3f - side * WING_HALF_SPAN}) {
    RaycastHit hit;
    if (Physics::Raycast(at + offset, dir, hit, RUNWAY_PROBE, Physics::DefaultRaycastLayers,
                         QueryTriggerInteraction::Ignore))
      clear = std::min(clear, hit.distance);
  }
  // The ground must go on too (a map ends somewhere).
  for (float d = 0; d < clear; d += GROUND_STEP)
    if (!Physics::Raycast(at + dir * d + Vector3::up(), Vector3::down(), 2.5f, Physics::DefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore))
      return d;
  return clear;
}

// A plane needs a runway: of our spot and the map's spawn points, the place and heading with
// the longest clear run ahead.
Pose RunwayStart(Vector3 ours) {
  std::vector<Vector3> places{ours};
  if (ArenaScript* arena = ArenaScript::instance())
    for (Transform* p : arena->RespawnPoints) places.push_back(p->position() + Vector3::up() * 0.5f);
  Pose best{ours, Quaternion::identity()};
  float longest = -1;
  for (Vector3 at : places)
    for (int i = 0; i < HEADINGS; ++i) {
      Quaternion heading = Quaternion::Euler(0, 360.0f * i / HEADINGS, 0);
      float run = ClearRun(at, heading * Vector3::forward());
      if (run > longest) longest = run, best = {at, heading, run};
    }
  return best;
}

// The loop of a flight: the map's spawn points, or, on a map with few, a wide circle round the
// start; a plane's circle is wider, its turns are.
std::vector<Vector3> FlightLoop(std::vector<Vector3> points, Transform* start, VehicleType type) {
  if (points.size() >= 3 && type == VehicleType::Heli) {
    // A short loop: a few points spread over the list, so that the flight ends in a landing.
    std::vector<Vector3> loop;
    for (size_t i = 0; i < HELI_LOOP_POINTS; ++i)
      loop.push_back(points[i * points.size() / HELI_LOOP_POINTS]);
    return loop;
  }
  float radius = type == VehicleType::Plane ? PLANE_LOOP_RADIUS : HELI_LOOP_RADIUS;
  std::vector<Vector3> circle;
  // Round the middle of the map (where its spawn points are), so that it stays over the map.
  Vector3 centre = start->position() + start->forward() * radius;
  if (!points.empty()) {
    centre = {};
    for (Vector3 p : points) centre += p;
    centre = centre / static_cast<float>(points.size());
  }
  for (int i = 0; i < 6; ++i) {
    float a = Mathf::PI * 2 * i / 6 + Mathf::PI;
    circle.push_back(centre + Vector3{std::sin(a), 0, std::cos(a)} * radius);
  }
  return circle;
}

CharacterMotor* OurStandingPlayer() {
  GameController* gc = GameController::instance();
  CharacterMotor* ours = gc ? gc->OurPlayer : nullptr;
  return ours && ours->IsAlive() && !ours->isPaused ? ours : nullptr;
}

}  // namespace

bool IsDrivableVehicleId(const std::string& id) { return FindVehicleTemplate(id) != nullptr; }

void VehicleStart::Update() {
  CharacterMotor* ours = OurStandingPlayer();
  if (!ours) return;
  if (!car_) {
    if (seated_) return;  // the car is gone (a wreck): we walk from here
    SpawnBesideOurPlayer();
    return;
  }
  if (seated_ || ++waitFrames_ < SETTLE_FRAMES) return;
  GetIn();
}

void VehicleStart::SpawnBesideOurPlayer() {
  const VehicleTemplateInfo* info = FindVehicleTemplate(vehicleId_);
  if (!info) return;
  Transform* me = GameController::instance()->OurPlayer->transform();
  Pose start{me->position() + me->right() * BESIDE + Vector3::up() * 0.5f, me->rotation()};
  if (info->catalogValues.vehicleType == VehicleType::Plane) start = RunwayStart(start.position);
  runway_ = start.run;
  GameObject* car = Network::Instantiate(info->templateName, start.position, start.rotation);
  if (!car) return;
  car_.Reset(car);
  waitFrames_ = 0;
  Log::Info("vehicle: " + info->id + " is waiting beside our character");
}

void VehicleStart::GetIn() {
  CharacterMotor* ours = GameController::instance()->OurPlayer;
  auto* car = car_->GetComponent<Vehicle>();
  CarOrPlayerSwitcher* switcher = CarOrPlayerSwitcher::instance();
  if (!car || !switcher) return;
  ours->transform()->SetPosition(car->transform()->position() - car->transform()->right() * 2.0f);
  ours->myCar = car;
  switcher->EnterCar();
  if (!ours->isInCar) return;
  seated_ = true;
  Log::Info("vehicle: our character drives the " + vehicleId_);
  if (!autopilot_) return;
  std::vector<Vector3> route;
  if (ArenaScript* arena = ArenaScript::instance())
    for (Transform* p : arena->RespawnPoints) route.push_back(p->position());
  VehicleType type = car->vehicleType();
  if (type == VehicleType::Heli || type == VehicleType::Plane) {
    auto* pilot = gameObject()->AddComponent<FlightAutopilot>();
    pilot->route = FlightLoop(route, car->transform(), type);
    pilot->runwayLength = runway_;
  } else {
    gameObject()->AddComponent<VehicleAutopilot>()->route = std::move(route);
  }
}

}  // namespace bf::app
