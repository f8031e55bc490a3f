/*
 * Stands between the controls and a character, so that callers need not check for a missing
 * player, weapon or vehicle gun. Trigger calls go to the character on foot and to the vehicle's
 * gun in a seat; the other actions pass to the character, its current weapon or its jet pack. The
 * lookups give null when a link in the chain is missing, and the actions then do nothing.
 */
#include "camera_input/player_link.h"

#include "character/body_part_dmg_receiver.h"
#include "character/character_motor.h"
#include "character/jet_pack.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "vehicles/vehicle.h"
#include "weapons/base_weapon_script.h"
#include "weapons/i_shootable.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

CharacterMotor* PlayerLink::OurPlayer() {
  GameController* gc = GameController::instance();
  return gc ? gc->OurPlayer : nullptr;
}

PlayerWeaponManager* PlayerLink::WeaponSet(const CharacterMotor* player) {
  return player ? player->gameObject()->GetComponentInChildren<PlayerWeaponManager>(true) : nullptr;
}

BaseWeaponScript* PlayerLink::CurrentWeapon(const CharacterMotor* player) {
  PlayerWeaponManager* set = WeaponSet(player);
  return set ? set->CurrentWeapon.get() : nullptr;
}

IShootable* PlayerLink::SeatedGun(const CharacterMotor* player) {
  IPlayerSittableVehicle* seat = player ? player->SittingVehicle() : nullptr;
  Vehicle* v = seat ? seat->AsVehicle() : nullptr;
  // The vehicle must both report itself shootable and implement IShootable; otherwise the result
  // is null and the trigger does nothing in that seat.
  return v && v->Shootable() ? dynamic_cast<IShootable*>(v) : nullptr;
}

// In a seat the trigger is the vehicle's gun, if it has one; the hands are on the controls.
void PlayerLink::StartShoot(CharacterMotor* player, float holdStrength) {
  if (!player) return;
  if (!player->isInCar)
    player->StartShoot(holdStrength);
  else if (IShootable* gun = SeatedGun(player))
    gun->StartShoot(holdStrength);
}

void PlayerLink::StopShooting(CharacterMotor* player) {
  if (!player) return;
  if (!player->isInCar)
    player->StopShooting();
  else if (IShootable* gun = SeatedGun(player))
    gun->StopShooting();
}

void PlayerLink::ThrowGrenade(CharacterMotor* player, int grenadeType) {
  if (player) player->ThrowGrenade(grenadeType);
}

void PlayerLink::Reload(CharacterMotor* player) {
  if (BaseWeaponScript* weapon = CurrentWeapon(player)) weapon->Reload();
}

void PlayerLink::StartFlight(CharacterMotor* player) {
  // A dead player or a pack already running is turned away here, so repeated calls don't restart
  // the flight.
  if (player && player->myJetPack && !player->myJetPack->isRunning && player->IsAlive())
    player->myJetPack->StartFlight();
}

void PlayerLink::StopFlight(CharacterMotor* player) {
  // Unlike the start, stopping asks neither whether the player is alive nor whether the pack runs.
  // With myJetPack unset, a pack found among the children is stopped instead.
  if (!player) return;
  if (player->myJetPack)
    player->myJetPack->StopFlight();
  else if (JetPack* pack = player->gameObject()->GetComponentInChildren<JetPack>(true))
    pack->StopFlight();
}

void PlayerLink::OnCursorFindAim(CharacterMotor* player) {
  if (player) player->OnCursorFindAim();
}

void PlayerLink::OnCursorLostAim(CharacterMotor* player) {
  if (player) player->OnCursorLostAim();
}

Transform* PlayerLink::TopBody(const CharacterMotor* player) {
  if (!player) return nullptr;
  if (player->characterAnimation)
    if (Transform* t = player->characterAnimation->topBody()) return t;
  return player->topBody;
}

Transform* PlayerLink::FPSCameraPosition(CharacterMotor* player) {
  if (!player) return nullptr;
  // The weapon's own pivot comes first, so the result can change with the weapon. Without one, an
  // anchor on the upper body serves, or on the player's root if there is no upper body.
  if (BaseWeaponScript* weapon = CurrentWeapon(player))
    if (GameObject* pivot = weapon->fpsCameraPivot.get()) return pivot->transform();
  Transform* body = TopBody(player);
  Transform* parent = body ? body : player->transform();
  // The anchor made below is found here by name on later calls, so they don't pile up new ones.
  if (Transform* existing = parent->Find(FALLBACK_ANCHOR_NAME)) return existing;
  GameObject* anchor = GameObject::Create(FALLBACK_ANCHOR_NAME, parent);
  // Eye height above the feet, whatever height the upper body's own origin has.
  Vector3 eye = player->transform()->TransformPoint({0, FALLBACK_EYE_HEIGHT, 0.12f});
  // The eye point is measured from the player's root, 0.12 forward, and set as a world position;
  // the anchor then moves with its parent.
  anchor->transform()->SetPosition(eye);
  anchor->transform()->SetRotation(player->transform()->rotation());
  return anchor->transform();
}

void PlayerLink::ShowOwnBodyFor(CharacterMotor* player, bool firstPerson) {
  if (player && player->playerClothingManager) player->playerClothingManager->SetFirstPersonView(firstPerson);
}

CharacterMotor* PlayerLink::BodyPartOwner(const Collider* collider) {
  if (!collider) return nullptr;
  BodyPartDmgReceiver* part = collider->gameObject()->GetComponent<BodyPartDmgReceiver>();
  if (!part) return nullptr;
  // Only colliders carrying a damage receiver count as body parts. If the receiver has no player
  // set, the owner is looked for up the hierarchy, and may still be null.
  return part->myPlayer ? part->myPlayer : collider->gameObject()->GetComponentInParent<CharacterMotor>();
}

}  // namespace bf
