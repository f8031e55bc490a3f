// What the character expects of the components and modules around it: animation, clothing,
// chat, sounds, the seat of a vehicle, the HUD, the camera switcher, the match controller and
// the map's points. Each is an interface that the other side implements; the character finds
// the implementers on its object at creation (or in the device's seams) and leaves out the
// calls of any that is not there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/game_types.h"
#include "data/tps_cam_settings.h"
#include "platform/core/math.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class CharacterMotor;
class GameObject;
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

// The local character's grenade throw (a `BulletType` value).
class IGrenadeThrower {
 public:
  virtual ~IGrenadeThrower() = default;
  virtual void ThrowGrenade(int grenadeType) = 0;
};

// The in-match window as the characters see it.
class ICharacterWindow {
 public:
  virtual ~ICharacterWindow() = default;
  virtual void HideWaitingOtherPlayersPanel(int /*playersCount*/) {}
  virtual void SetJetpackFuelFill(float /*fill*/) {}
  // The health widget.
  virtual void UpdateHP(float /*hitPoints*/) {}
  // The one-line message strip.
  virtual void LogMessage(const std::string& /*text*/) {}
};

// The touch input controller.
class IGameInput {
 public:
  virtual ~IGameInput() = default;
  // Releases every control (and stops a jet-pack flight).
  virtual void StopAll() = 0;
};

class IFirstPersonCamera {
 public:
  virtual ~IFirstPersonCamera() = default;
  virtual void Enable() {}
  virtual void OnGoToMainMenu() {}
};

// The match controller as the characters see it.
class ICharacterMatch {
 public:
  virtual ~ICharacterMatch() = default;
  // Every character on this device.
  virtual const std::vector<CharacterMotor*>& AllCharacters() const = 0;
  virtual CameraMode CurrentCameraMode() const = 0;
  virtual Color TeamRelColor(TeamID team) const = 0;
  // On the side of our own character.
  virtual bool IsTeamMate(TeamID team) const = 0;
  virtual void OnPlayerConnected(GameObject* player) = 0;
  virtual void OnOtherPlayerDisconnected(CharacterMotor* player) = 0;
  virtual void OnPlayerKilled(CharacterMotor* victim) = 0;
  virtual void AddTeamScore(int score, TeamID team) = 0;
};

// The map's point registry as the characters see it.
class ICharacterArena {
 public:
  virtual ~ICharacterArena() = default;
  // Where a paused character waits out of sight; null when the map has none.
  virtual Transform* WaitingPoint() const = 0;
  virtual Transform* TeamRespawnPoint(TeamID team) const = 0;
  virtual Transform* RandomRespawnPoint() const = 0;
  // A point of the battle royale's waiting area for a character of `team`; null without one.
  virtual Transform* LobbyPoint(TeamID /*team*/) const { return nullptr; }
  // A character below this height has fallen off the map.
  virtual float FallLimitY() const = 0;
};

// The current device's modules around the characters; each registers itself when it exists.
struct CharacterSeams {
  ICharacterHud* hud = nullptr;
  ICharacterCameras* cameras = nullptr;
  ICharacterWindow* window = nullptr;
  IGameInput* input = nullptr;
  IFirstPersonCamera* fpsCamera = nullptr;
  ICharacterMatch* match = nullptr;
  ICharacterArena* arena = nullptr;
  // The battle royale lobby panel still waits for players (nobody can be hurt meanwhile).
  std::function<bool()> battleRoyaleLobbyWaiting;
  // The touch controls' auto-shoot switch; off while there are no controls.
  std::function<bool()> autoshootEnabled;

  static CharacterSeams& Current();
  // Posts on the message strip when there is one.
  static void LogMessage(const std::string& text);
  // Stops every control of the touch input, when there is one.
  static void StopInput();
};

}  // namespace bf
