// What helicopters, planes and horses share on top of the vehicle base: their copies on other
// devices follow the owner's transform synchronisation, and the owner's stream also carries
// the hit points, so a device that joins later sees the current value without a replay of
// every hit; the mounted-gun relay; the owner's hit-point broadcast, the attacker's experience
// and the end sequence at zero; ownership changes and a rider who left the room.
#pragma once

#include "platform/net/net_stream.h"
#include "vehicles/vehicle.h"
#include "weapons/i_shootable.h"

namespace bf {

class Rigidbody;

class SyncedVehicle : public Vehicle, public IShootable, public IStreamObserver {
 public:
  static constexpr float FIRE_HP_SHARE = 0.3f;
  static constexpr float WRECK_TIME = 2.7f;
  static constexpr float WRECK_SPIN = 160.0f;
  static constexpr const char* DISABLE_PHYSICS = "DisablePhysics";

  Transform* FumePivot = nullptr;  // where fire and explosion appear

  // IShootable: the calls are relayed to every device.
  void StartShoot(float holdStrength) override;
  void StopShooting() override;
  void PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) override;

  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) override;

  void OnPlayerSitMeRPC(int playerViewId) override;
  void OnPlayerLeaveMe(CharacterMotor* player) override;
  void ApplyDamageRPC(int dmg, int fromWhom) override;
  void UpdateHp(float newVal, int fromWho) override;

  void Awake() override;
  void Update() override;

 protected:
  // The rider's seat was taken: the driver's character is found by its view.
  void TakeSeat(int playerViewId);
  // Our character is the seated rider.
  bool OurRiderSeated() const;
  // The end at zero hit points (a crash, a fall).
  virtual Sequence DeathCRT() = 0;
  // Just above the fire share of the hit points (once).
  virtual void OnBadlyDamaged() {}
  // The rider is gone from the room without getting out.
  virtual void OnRiderVanished() {}
  // Throws our rider out and takes the vehicle's team tag away.
  void ThrowRiderOut();
  // Puts the body to sleep after `seconds`, replacing a sleep already planned.
  void ScheduleSleep(float seconds);
  // Whether this body is simulated here (not asleep, not a kinematic copy).
  static bool BodySimulated(const Rigidbody* body);
  // Whether the hit-point broadcast waits for the wreck to stop (helicopters stop it).
  bool stopHpAfterCrash = false;

 private:
  bool wasMine_ = true;
  bool dying_ = false;
  bool hpSynced_ = false;
};

}  // namespace bf
