#include "brawlfield/vehicle_start.h"

#include "camera_input/car_or_player_switcher.h"
#include "character/character_motor.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_autopilot.h"
#include "vehicles/vehicle_templates.h"

namespace bf::app {

namespace {

constexpr float BESIDE = 4.0f;     // units to the right of our character
constexpr int SETTLE_FRAMES = 20;  // the car lands on its wheels before we get in

CharacterMotor* OurStandingPlayer() {
  GameController* gc = GameController::instance();
  CharacterMotor* ours = gc ? gc->OurPlayer : nullptr;
  return ours && ours->IsAlive() && !ours->isPaused ? ours : nullptr;
}

}  // namespace

bool IsDrivableVehicleId(const std::string& id) { return FindCarTemplate(id) != nullptr; }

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
  const VehicleTemplateInfo* info = FindCarTemplate(vehicleId_);
  if (!info) return;
  Transform* me = GameController::instance()->OurPlayer->transform();
  Vector3 at = me->position() + me->right() * BESIDE + Vector3::up() * 0.5f;
  GameObject* car = Network::Instantiate(info->templateName, at, me->rotation());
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
  auto* pilot = gameObject()->AddComponent<VehicleAutopilot>();
  if (ArenaScript* arena = ArenaScript::instance())
    for (Transform* p : arena->RespawnPoints) pilot->route.push_back(p->position());
}

}  // namespace bf::app
