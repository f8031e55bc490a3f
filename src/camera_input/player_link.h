// What the cameras and the touch controls do to the local character: its own operations
// (shoot, throw, aim found or lost), its weapon set's (reload, the camera anchor) and its body
// (the upper body, the body-part hit boxes), all skipped when the character or the part is not
// there.
#pragma once

namespace bf {

class BaseWeaponScript;
class CharacterMotor;
class Collider;
class IShootable;
class PlayerWeaponManager;
class Transform;

struct PlayerLink {
  static constexpr const char* FALLBACK_ANCHOR_NAME = "FPSCameraPosition";
  static constexpr float FALLBACK_EYE_HEIGHT = 1.62f;

  // The match controller's local player, or null.
  static CharacterMotor* OurPlayer();
  static PlayerWeaponManager* WeaponSet(const CharacterMotor* player);
  static BaseWeaponScript* CurrentWeapon(const CharacterMotor* player);

  // The armed vehicle `player` sits in, or null (on foot, or a vehicle without a gun).
  static IShootable* SeatedGun(const CharacterMotor* player);
  // The trigger: the held weapon on foot, the vehicle's gun in a seat.
  static void StartShoot(CharacterMotor* player, float holdStrength);
  static void StopShooting(CharacterMotor* player);
  static void ThrowGrenade(CharacterMotor* player, int grenadeType);
  static void Reload(CharacterMotor* player);
  static void StartFlight(CharacterMotor* player);
  static void StopFlight(CharacterMotor* player);
  // Auto-shoot: an enemy came under the aim (start shooting unless already) or left it.
  static void OnCursorFindAim(CharacterMotor* player);
  static void OnCursorLostAim(CharacterMotor* player);

  // Where the first-person camera sits: the drawn weapon's camera anchor, or else an anchor
  // at eye height under the upper body (created on first use).
  static Transform* FPSCameraPosition(CharacterMotor* player);
  // The upper body that the aim pitches, or null.
  static Transform* TopBody(const CharacterMotor* player);
  // Draws our own body for the view: only the weapon in first person, all in third person.
  static void ShowOwnBodyFor(CharacterMotor* player, bool firstPerson);
  // The character whose body-part hit box `collider` is, or null.
  static CharacterMotor* BodyPartOwner(const Collider* collider);
};

}  // namespace bf
