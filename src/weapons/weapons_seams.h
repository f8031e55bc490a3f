// Where the weapons reach subsystems that sit around them: the in-match window with its input
// controller, the floating damage numbers, the holder's camera rig and attack flag, and each
// weapon's sound. Each subsystem installs itself here (or adds its component) when it exists;
// until then the weapons skip the call.
#pragma once

#include <string>

#include "data/game_types.h"
#include "platform/core/math.h"

namespace bf {

class BaseWeaponScript;

// The in-match window and its touch input controller, as the weapons see them.
class IWeaponsWindow {
 public:
  virtual ~IWeaponsWindow() = default;
  virtual void SetAmmo(int /*count*/) {}
  virtual void ShowCrosshair(bool /*show*/) {}
  virtual void SetGrenades(int /*grenades*/, int /*smokes*/, int /*molotovs*/) {}
  // The input controller's shoot-button mode and sniper-zoom button.
  virtual void SetShootBtnMode(ShootBtnMode /*mode*/) {}
  virtual void ShowSniperModeBtn(bool /*show*/) {}
};

// Floating damage numbers over the world.
class IDamageNumbers {
 public:
  virtual ~IDamageNumbers() = default;
  virtual void ShowTextDamage(float dmg, Vector3 point) = 0;
};

// The match controller as the weapons see it: whether a match runs (a weapon outside a match
// is a menu or shop preview) and which character the local player drives.
class IWeaponsMatch {
 public:
  virtual ~IWeaponsMatch() = default;
  // View id of the local player's character; 0 while there is none.
  virtual int OurPlayerViewID() const = 0;
};

// The holding character's side: its attack flag and its camera rig. Implemented by the
// character; a weapon without one (a vehicle gun) skips these.
class IWeaponHolder {
 public:
  virtual ~IWeaponHolder() = default;
  // The animator flag "IsAttack": the shoot button is still held.
  virtual bool IsInAttackMode() const { return false; }
  // The drawn weapon's third-person camera settings apply.
  virtual void CustomizeCamFollows(BaseWeaponScript& /*weapon*/) {}
};

// A weapon's audio source: its own clip, one-shot clips, looping.
class IWeaponSound {
 public:
  virtual ~IWeaponSound() = default;
  virtual void Play() = 0;
  // Once, over whatever plays; an empty name plays the source's own clip.
  virtual void PlayOneShot(const std::string& clip) = 0;
  virtual void Stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool loop() const = 0;
};

// The HUD's weapon selector: the drawn weapon's icon and ammunition.
class IWeaponSelector {
 public:
  virtual ~IWeaponSelector() = default;
  virtual void SetAmmoCount(int count) = 0;
  virtual void SetWeaponIcon(const std::string& icon) = 0;
  // Rebuilds the list of weapons the player may draw.
  virtual void UpdateGunsList() = 0;
};

struct WeaponsSeams {
  IWeaponsWindow* gameWindow = nullptr;
  IDamageNumbers* damageNumbers = nullptr;
  IWeaponsMatch* match = nullptr;
  IWeaponSelector* weaponSelector = nullptr;

  // The current device's links.
  static WeaponsSeams& Current();
};

}  // namespace bf
