// What the character motor expects of the components around it: animation, clothing, the
// weapon set, chat, sounds, health and replication. Each is an interface that the sibling
// component implements; the motor finds the implementers on its object at creation and
// leaves out the calls of any that is not there.
#pragma once

#include <string>

namespace bf {

class Transform;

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

// The collider-side receiver of damage and healing.
class IDamageReciver {
 public:
  virtual ~IDamageReciver() = default;
  virtual void Damage(float val, int fromWhom) = 0;
  virtual void Heal(float val) = 0;
};

// The character's replication: sends the counters and the current state to the others.
class ICharacterReplication {
 public:
  virtual ~ICharacterReplication() = default;
  virtual void SendCounters() {}
  virtual void OnNewPlayerJoined() {}
};

}  // namespace bf
