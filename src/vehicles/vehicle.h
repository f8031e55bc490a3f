// Base of everything a character drives or rides: hit points decided by the owning device, the
// damage intake, the driver seat (the seated character follows the seat pivot), the sensor
// that offers the get-in button to our character, and the hooks that cars and other vehicles
// fill for physics, ownership changes and seating.
#pragma once

#include <vector>

#include "character/character_seams.h"
#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class BaseWeaponScript;
class CharacterMotor;
class DamageReciver2;
class NetworkView;
class SmoothMove;
class Transform;
struct NetMessageInfo;
struct NetPlayer;

class Vehicle : public Component, public IDestroyable, public IPlayerSittableVehicle {
 public:
  // How far from the vehicle a character may be when it gets in (the sensor reaches about
  // this far; the owner allows some more for the lag of the driver's stream).
  static constexpr float ENTER_DISTANCE = 6.0f;
  static constexpr float OWNER_ENTER_SLACK = 6.0f;

  float _hp = 0;
  Ref<SmoothMove> smoothMove;
  bool isClone = false;
  Ref<DamageReciver2> damageReciver;
  Ref<CharacterMotor> myDriver;
  bool isBusyByPlayer = false;
  VehicleType type = VehicleType::Car;
  float maxHP = 100;
  Transform* playerPlacePivot = nullptr;
  int expPoints = 10;
  Transform* hudPivot = nullptr;
  bool crashed = false;
  Ref<BaseWeaponScript> gunController;  // the mounted gun, if any

  float hp() const { return _hp; }
  bool Alive() const { return _hp > 0; }
  bool IsMine() const;
  NetworkView* networkView() const;
  int ViewId() const;
  // Alive, the seat empty (nothing under the seat pivot).
  bool AreFreeForSitting();
  // Our own character is the one in the seat.
  bool OurDriverIsIn() const;
  // Whether `player` stands close enough to get in.
  bool InReach(const CharacterMotor& player, float slack = 0) const;
  // The vehicle `player` may get into at this moment: the one whose sensor it touched last,
  // still there, free and within reach; null otherwise.
  static Vehicle* EnterableFor(const CharacterMotor* player);

  // The live vehicles of this device, and whether `v` is one of them.
  static const std::vector<Vehicle*>& All();
  // The vehicle of kind T our character sits in on this device, or null.
  template <class T>
  static T* OurSeated();
  static bool IsLive(const Vehicle* v);

  // IPlayerSittableVehicle
  VehicleType vehicleType() const override { return type; }
  Transform* PlayerPlacePivot() override { return playerPlacePivot; }
  void SetDriver(CharacterMotor* driver) override;
  Vehicle* AsVehicle() override { return this; }
  void OnPlayerSitMe(CharacterMotor* player) override;
  void OnPlayerSitMeRPC(int playerViewId) override;
  void OnPlayerLeaveMe(CharacterMotor* player) override;
  virtual void OnPlayerLeaveMeRPC() {}

  // IDestroyable
  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float val) override;
  // On the owner: lowers the hit points by a whole positive amount from `fromWhom`.
  virtual void ApplyDamageRPC(int dmg, int fromWhom);
  virtual void UpdateHp(float newVal, int fromWho);

  virtual void OnOwnerTransfer(bool hasBecomeClone);
  virtual void EnablePhysics(bool /*enable*/) {}
  virtual bool Shootable() const { return static_cast<bool>(gunController); }
  virtual void DisablePhysics();
  void UpdateWeakDevice();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
  void OnDestroy() override;

 protected:
  // Registers the vehicle's remote calls; subclasses add theirs after calling this.
  virtual void RegisterRemoteCalls();
  Sequence BaseStartCRT();
  // Whether a remote call came from the device that owns the vehicle (offline: always).
  bool FromVehicleOwner(const NetMessageInfo& info) const;
  // The attacker a damage call may name: `fromWhom` when `sender` owns that view, else nobody.
  static int StampedAttacker(int fromWhom, const NetPlayer& sender);
  // The owner's answer to an ownership request: only a player standing by a free seat.
  void OnOwnershipRequested(const NetPlayer& requester);
  // The mounted gun's calls ("StartShootRPC", "StopShootRPC", "PushBulletRPC"): only the
  // vehicle's owner fires it; the shots are made on every device.
  void RegisterGunCalls();
  void GunStartShooting();
  void GunStopShooting();
  // The sending side of those calls, for the driver's trigger (nothing without a gun).
  void SendGunStart();
  void SendGunStop();
  void SendGunShot(Vector3 pos, Vector3 rot, float timeSinceGameStart);

 private:
  NetworkView* view_ = nullptr;
};

template <class T>
T* Vehicle::OurSeated() {
  for (Vehicle* v : All())
    if (auto* mine = dynamic_cast<T*>(v); mine && mine->isBusyByPlayer && mine->OurDriverIsIn()) return mine;
  return nullptr;
}

}  // namespace bf
