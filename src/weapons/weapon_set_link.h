// How the character motor reaches the weapon set: a component on the character that forwards
// the motor's weapon calls to the PlayerWeaponManager beside it.
#pragma once

namespace bf {

class Component;
class GameObject;

// The weapon set as the character motor sees it.
class IPlayerWeapons {
 public:
  virtual ~IPlayerWeapons() = default;
  virtual void StopShooting() {}
  virtual void OnRespawn() {}
  virtual void SelectNextWeapon(int /*sign*/) {}
  virtual void SelectWeaponById(int /*weaponId*/) {}
  virtual int CurrentWeaponIndex() const { return 0; }
};

// Adds the forwarding component to the character.
Component* AddWeaponSetLink(GameObject& character);

}  // namespace bf
