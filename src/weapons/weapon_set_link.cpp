/*
 * Lets code that knows only IPlayerWeapons control a character's weapons, by forwarding each call
 * to the PlayerWeaponManager on the same object. Without a manager, commands do nothing and the
 * index reads 0.
 */
#include "weapons/weapon_set_link.h"

#include "platform/core/component.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

namespace {

class PlayerWeaponSetLink : public Component, public IPlayerWeapons {
 public:
  void StopShooting() override {
    if (PlayerWeaponManager* s = set())
      if (BaseWeaponScript* w = s->CurrentWeapon.get()) w->StopShooting();
  }
  void OnRespawn() override {
    if (PlayerWeaponManager* s = set()) s->OnRespawn();
  }
  void SelectNextWeapon(int sign) override {
    if (PlayerWeaponManager* s = set()) s->SelectNextWeapon(sign);
  }
  void SelectWeaponById(int weaponId) override {
    if (PlayerWeaponManager* s = set()) s->SelectWeaponById(weaponId);
  }
  int CurrentWeaponIndex() const override {
    PlayerWeaponManager* s = set();
    return s ? s->CurrentWeaponIndex : 0;
  }

 private:
  // Looked up on each call and not cached, so the link may be added before the manager.
  PlayerWeaponManager* set() const { return GetComponent<PlayerWeaponManager>(); }
};

}  // namespace

// Returns a plain Component because the concrete class is private to this file.
Component* AddWeaponSetLink(GameObject& character) { return character.AddComponent<PlayerWeaponSetLink>(); }

}  // namespace bf
