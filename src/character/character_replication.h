// What the other devices see of a character: the owner streams where it stands, its heading,
// its movement input and the pitch of its upper body, and each clone shows those samples 0.2 s
// in the past, between the two around that time. Also the owner's shots and grenade throws as
// remote calls, and the state handed to a player who joins later.
#pragma once

#include <string>
#include <vector>

#include "character/animations_events_handler.h"
#include "character/buffer_record.h"
#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/net/net_stream.h"

namespace bf {

class BaseWeaponScript;
class CharacterMotor;
class NetworkView;
class PlayerWeaponManager;

class CharacterReplication : public Component, public IStreamObserver, public ICharacterAnimActions {
 public:
  static constexpr float GRENADE_THROW_STRENGTH = 13.0f;
  static constexpr float GRENADE_THROW_TORQUE = 11.0f;

  // --- clone state ---
  std::vector<BufferRecord> BufferedPositions;
  Vector3 recivedPlayerPos;
  float recivedPlayerRotY = 0.0f;
  float cloneSpineEules = 0.0f;
  Quaternion q1, q2;
  int index = 0;
  float smt = 0.0f;
  BulletType bufGrenadeType = BulletType::Grenade;

  // --- the state stream and the clone's place ---
  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) override;
  void UpdateClonePosition();

  // --- late joiners ---
  void OnNewPlayerJoined();
  void UpdStateOnNew(float newHP, int frags, int score, int myCurrentSittingCar, const std::string& gunId);

  // --- shooting ---
  void StartShoot(float holdStrength);
  void StopShooting();
  void PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart);
  void ThrowBulletForRPC(Vector3 pos, Vector3 rot, float strength);
  void PushBullet() override;
  void ApplyMeleeAttack() override;

  // --- grenades ---
  void ThrowGrenade(BulletType grenadeType);
  void ThrowGrenadeAnimEvent() override;
  void ThrowGrenadeAnimEventEnd() override;

  void Awake() override;
  void LateUpdate() override;

 private:
  void RegisterRemoteCalls();
  void StartShoot(float holdStrength, bool turned);
  void WriteState(NetStream& stream);
  void ReadState(NetStream& stream);
  void Place(const BufferRecord& record);
  void Interpolate(const BufferRecord& a, const BufferRecord& b, double displayTime);
  void StartShootRPC(float strength);
  void StopShootingRPC();
  void ThrowGrenadeRPC(uint8_t grenadeType);
  void ThrowGrenadeEvR(Vector3 pos, Vector3 dir, uint8_t grenadeType);
  float UpperBodyPitch() const;
  void SetUpperBodyPitch(float degrees);
  PlayerWeaponManager* weapons() const;
  BaseWeaponScript* currentWeapon() const;

  CharacterMotor* motor_ = nullptr;
  NetworkView* view_ = nullptr;
};

}  // namespace bf
