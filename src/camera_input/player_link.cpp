#include "camera_input/player_link.h"

#include "camera_input/camera_input_links.h"
#include "character/character_motor.h"
#include "character/jet_pack.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "weapons/base_weapon_script.h"
#include "weapons/i_shootable.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

// Defined apart: the weapons' damage receiver header cannot share a unit with the character's.
bool CarriesDamageReceiver(const Collider* collider);

namespace {

template <class I>
I* FindInterface(const GameObject* go) {
  for (const auto& c : go->components())
    if (auto* i = dynamic_cast<I*>(c.get()); i && !c->destroyed()) return i;
  return nullptr;
}

}  // namespace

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

void PlayerLink::StartShoot(CharacterMotor* player, float holdStrength) {
  if (!player) return;
  if (IShootable* shooter = FindInterface<IShootable>(player->gameObject())) {
    shooter->StartShoot(holdStrength);
    return;
  }
  // A character without its replication part shoots locally only.
  player->isNowShooting = true;
  if (BaseWeaponScript* weapon = CurrentWeapon(player)) weapon->StartShooting(holdStrength);
}

void PlayerLink::StopShooting(CharacterMotor* player) {
  if (!player) return;
  if (IShootable* shooter = FindInterface<IShootable>(player->gameObject())) {
    shooter->StopShooting();
    return;
  }
  player->StopShooting();
  if (BaseWeaponScript* weapon = CurrentWeapon(player)) weapon->StopShooting();
}

void PlayerLink::ThrowGrenade(CharacterMotor* player, int grenadeType) {
  if (!player) return;
  if (IGrenadeThrower* thrower = FindInterface<IGrenadeThrower>(player->gameObject()))
    thrower->ThrowGrenade(grenadeType);
}

void PlayerLink::Reload(CharacterMotor* player) {
  if (BaseWeaponScript* weapon = CurrentWeapon(player)) weapon->Reload();
}

void PlayerLink::StopFlight(CharacterMotor* player) {
  if (!player) return;
  if (player->myJetPack)
    player->myJetPack->StopFlight();
  else if (JetPack* pack = player->gameObject()->GetComponentInChildren<JetPack>(true))
    pack->StopFlight();
}

void PlayerLink::OnCursorFindAim(CharacterMotor* player) {
  if (player && !player->isNowShooting) StartShoot(player, 0.0f);
}

void PlayerLink::OnCursorLostAim(CharacterMotor* player) { StopShooting(player); }

Transform* PlayerLink::TopBody(const CharacterMotor* player) {
  if (!player) return nullptr;
  if (player->characterAnimation)
    if (Transform* t = player->characterAnimation->topBody()) return t;
  return player->topBody;
}

Transform* PlayerLink::FPSCameraPosition(CharacterMotor* player) {
  if (!player) return nullptr;
  if (BaseWeaponScript* weapon = CurrentWeapon(player))
    if (GameObject* pivot = weapon->fpsCameraPivot.get()) return pivot->transform();
  Transform* body = TopBody(player);
  Transform* parent = body ? body : player->transform();
  if (Transform* existing = parent->Find(FALLBACK_ANCHOR_NAME)) return existing;
  GameObject* anchor = GameObject::Create(FALLBACK_ANCHOR_NAME, parent);
  // Eye height above the feet, whatever height the upper body's own origin has.
  Vector3 eye = player->transform()->TransformPoint({0, FALLBACK_EYE_HEIGHT, 0.12f});
  anchor->transform()->SetPosition(eye);
  anchor->transform()->SetRotation(player->transform()->rotation());
  return anchor->transform();
}

CharacterMotor* PlayerLink::BodyPartOwner(const Collider* collider) {
  if (!collider || !CarriesDamageReceiver(collider)) return nullptr;
  return collider->gameObject()->GetComponentInParent<CharacterMotor>();
}

}  // namespace bf
