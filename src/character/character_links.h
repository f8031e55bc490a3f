// What the character expects of the components and modules around it: animation, clothing,
// the weapon set, chat, sounds, the seat of a vehicle, the HUD and the camera switcher. Each is
// an interface that the other side implements; the character finds the implementers on its
// object at creation (or in the device's hooks) and leaves out the calls of any that is not there.
#pragma once

#include <functional>
#include <string>

#include "camera_input/tps_cam_settings.h"
#include "data/game_types.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class CharacterMotor;
class Transform;
class Vehicle;

class ICharacterAnimation {
 public:
  virtual ~ICharacterAnimation() = default;
  virtual void Jump() {}
  virtual void EnterPauseMode() {}
  virtual void OnRespawn() {}
  virtual void OnStartFlyingOnJetpack() {}
  // The upper body that the aim pitches; null to use the body model's own.
  virtual Transform* topBody() { return nullptr; }
};

class IPlayerClothing {
 public:
  virtual ~IPlayerClothing() = default;
  virtual void SetUpBody(bool /*isTeamA*/, int /*viewId*/) {}
  virtual void HideHead() {}
  virtual void WearHat(const std::string& /*id*/) {}
  virtual void WearEyes(const std::string& /*id*/) {}
  virtual void WearSmile(const std::string& /*id*/) {}
  virtual void WearShoes(const std::string& /*id*/) {}
  // The owner's own body as its camera shows it: in first person only the held weapon is
  // drawn; in third person the whole character, head and outfit included.
  virtual void SetFirstPersonView(bool /*firstPerson*/) {}
};

class IPlayerWeapons {
 public:
  virtual ~IPlayerWeapons() = default;
  virtual void StopShooting() {}
  virtual void OnRespawn() {}
  virtual void SelectNextWeapon(int /*sign*/) {}
  virtual void SelectWeaponById(int /*weaponId*/) {}
  virtual int CurrentWeaponIndex() const { return 0; }
};

class ICharacterChat {
 public:
  virtual ~ICharacterChat() = default;
  // `sync`: shown on every device; otherwise only here.
  virtual void AddSimpleMessage(const std::string& message, bool sync) = 0;
};

// An audio source of the character (the footsteps source plays the jump and landing clips).
class ICharacterAudio {
 public:
  virtual ~ICharacterAudio() = default;
  virtual void PlayOneShot(const std::string& clip) = 0;
  virtual void Stop() {}
};

// The seat of a vehicle, on the vehicle's object next to its network view.
class IPlayerSittableVehicle {
 public:
  virtual ~IPlayerSittableVehicle() = default;
  virtual VehicleType vehicleType() const = 0;
  // On the driver's device (the vehicle tells the others).
  virtual void OnPlayerSitMe(CharacterMotor* /*player*/) {}
  // On the other devices, with the driver's view id.
  virtual void OnPlayerSitMeRPC(int /*playerViewId*/) {}
  virtual void OnPlayerLeaveMe(CharacterMotor* /*player*/) {}
  // Where the driver sits; null to sit at the vehicle's origin.
  virtual Transform* PlayerPlacePivot() { return nullptr; }
  virtual void SetDriver(CharacterMotor* /*driver*/) {}
  // The vehicle component itself (what the seat events carry).
  virtual Vehicle* AsVehicle() { return nullptr; }
};

// The in-match HUD as the character sees it.
class ICharacterHud {
 public:
  virtual ~ICharacterHud() = default;
  // The floating name tag with the health line over a character.
  virtual void ShowHUDofPlayer(CharacterMotor* /*player*/, bool /*show*/) {}
  // The kill, assist and death counters of the game window.
  virtual void UpdateFragsCount() {}
};

// The match's camera and vehicle switcher as the character sees it.
class ICharacterCameras {
 public:
  virtual ~ICharacterCameras() = default;
  virtual void GetOutFromCar() {}
  // The killer camera looks at `target` (the killer, or the victim itself).
  virtual void ActivateKillercamera(Transform* /*target*/) {}
  // The third-person camera takes the settings in force of our character.
  virtual void RefreshTPSCamFollowSettings(const TPSCamSettingsArray& /*list*/) {}
};

// The current device's modules around the characters; each registers itself when it exists.
struct CharacterHooks {
  ICharacterHud* hud = nullptr;
  ICharacterCameras* cameras = nullptr;
  // The battle royale lobby panel still waits for players (nobody can be hurt meanwhile).
  std::function<bool()> battleRoyaleLobbyWaiting;

  static CharacterHooks& Current();
};

}  // namespace bf
