/*
 * Works the trigger of a mounted gun for the player's own character. At fixed intervals Update
 * finds the vehicle that character sits in, lets EnemyInFront test the other characters against
 * the muzzle's position and heading, and passes the answer to SetTrigger. The trigger state is
 * remembered between looks, so only changes reach PlayerLink.
 */
#include "brawlfield/vehicle_gunner.h"

#include <string>

#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "match/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "vehicles/vehicle.h"
#include "weapons/base_weapon_script.h"

namespace bf::app {

namespace {

constexpr float CHEST = 1.2f;  // aim at a character's chest, not its feet

Vehicle* SeatOf(const CharacterMotor* ours) {
  IPlayerSittableVehicle* seat = ours && ours->isInCar ? ours->SittingVehicle() : nullptr;
  return seat ? seat->AsVehicle() : nullptr;
}

}  // namespace

bool VehicleGunner::InLineOfFire(Vector3 from, Vector3 forward, Vector3 target) {
  Vector3 to = target - from;
  float dist = to.magnitude();
  // A target at almost no distance has no usable direction, so it is refused before the angle is
  // measured.
  if (dist < 1e-3f || dist > REACH) return false;
  // The limit is to each side of the heading: 50 units ahead, a target 5 to the side is about 5.7
  // degrees off and counts, while one 10 to the side is about 11.3 and does not.
  return Vector3::Angle(forward, to) <= CONE_DEGREES;
}

bool VehicleGunner::EnemyInFront(const CharacterMotor& ours, const Vehicle& vehicle) const {
  GameController* gc = GameController::instance();
  if (!gc) return false;
  BaseWeaponScript* gun = vehicle.gunController.get();
  if (!gun || gun->bulletPivots.empty() || !gun->bulletPivots.front()) return false;
  const Transform* muzzle = gun->bulletPivots.front()->transform();
  Vector3 from = muzzle->position();
  for (CharacterMotor* c : gc->AllCharacters()) {
    if (!c || c == &ours || !c->IsAlive() || c->isInCar) continue;
    // Without a team of our own, every other character counts as an enemy.
    if (ours.myTeam != TeamID::None && c->myTeam == ours.myTeam) continue;
    if (InLineOfFire(from, muzzle->forward(), c->transform()->position() + Vector3::up() * CHEST))
      return true;
  }
  return false;
}

void VehicleGunner::SetTrigger(CharacterMotor* ours, bool held) {
  // An enemy seen on three looks in a row makes one burst, not three.
  if (held == held_) return;
  held_ = held;
  if (held) {
    ++bursts_;
    Log::Info("vehicle: the computer opens fire with the mounted gun (burst " + std::to_string(bursts_) +
              ")");
    PlayerLink::StartShoot(ours, 0);
  } else {
    PlayerLink::StopShooting(ours);
  }
}

void VehicleGunner::Update() {
  sinceLook_ += Time::deltaTime();
  if (sinceLook_ < LOOK_EVERY) return;
  sinceLook_ = 0;
  GameController* gc = GameController::instance();
  CharacterMotor* ours = gc ? gc->OurPlayer : nullptr;
  Vehicle* vehicle = SeatOf(ours);
  if (!vehicle || !vehicle->Shootable()) {
    SetTrigger(ours, false);
    return;
  }
  SetTrigger(ours, EnemyInFront(*ours, *vehicle));
}

void VehicleGunner::OnDestroy() {
  if (bursts_ > 0)
    Log::Info("vehicle: the computer fired the mounted gun in " + std::to_string(bursts_) + " bursts");
}

}  // namespace bf::app
