// A car (and, through MotoController, a motorbike): the ray-cast wheel kit driven by the
// driver's inputs on the owning device, asleep on a resting box while nobody drives it, its
// state stream to the other devices, ramming pedestrians, burning when low and the wreck's
// explosion.
#pragma once

#include <set>
#include <vector>

#include "data/vehicle_info.h"
#include "platform/net/net_stream.h"
#include "vehicles/car_cam_params.h"
#include "vehicles/vehicle.h"
#include "weapons/i_shootable.h"

namespace bf {

class BoxCollider;
class CarCloneAssist;
class Collider;
class GameObject;
class Rigidbody;
class WheelVehicle;

class CarController : public Vehicle, public IShootable, public IStreamObserver {
 public:
  static constexpr float RAM_MIN_SPEED_SQR = 4.0f;  // 2 units/s
  static constexpr float RAM_DAMAGE = 50.0f;
  static constexpr float IDLE_PARKING_BRAKE = 0.8f;
  static constexpr float HIGH_SPEED_STEER_CUT = 0.55f;  // share of the lock taken away at top speed
  static constexpr float SLEEP_AFTER_START = 2.0f;
  static constexpr float SLEEP_AFTER_WAKE = 4.0f;
  static constexpr float LEAVE_SLEEP_DELAY = 4.0f;
  static constexpr float FIRE_HP_SHARE = 0.3f;
  static constexpr float WRECK_TIME = 2.7f;
  static constexpr float WRECK_SPIN = 160.0f;
  static constexpr const char* DISABLE_PHYSICS = "DisablePhysics";

  CarInfo carInfo;
  CarCamParams camFollowSettings;
  Transform* FumePivot = nullptr;
  std::vector<Transform*> FrontWheelPivots, BackWheelPivots;
  Ref<WheelVehicle> vp;
  Ref<CarCloneAssist> carCloneAssist;
  Transform* HoodCamPivot = nullptr;
  float accel = 0, steer = 0, brake = 0, pitch = 0, roll = 0, ebrake = 0;
  Ref<GameObject> Fire;
  Ref<BoxCollider> underCollider;
  Ref<BoxCollider> mainCollider;

  float CurrentSpeed() const;
  float CurrentSpeedSqr() const;
  bool physicsEnabled() const { return physicsOn_; }
  Rigidbody* body() const;
  // How the car moves as this device sees it: its body's velocity where it drives, else along
  // its heading at the streamed speed.
  Vector3 SeenVelocity() const;
  // Characters this car has run over (each at most once).
  int rammedCount() const { return static_cast<int>(rammed_.size()); }

  // IShootable: the driver's trigger and the mounted gun's shots, relayed to every device.
  void StartShoot(float holdStrength) override;
  void StopShooting() override;
  void PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) override;

  void OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& info) override;

  void OnPlayerSitMeRPC(int playerViewId) override;
  void OnPlayerLeaveMe(CharacterMotor* player) override;
  void OnPlayerLeaveMeRPC() override;
  void ApplyDamageRPC(int dmg, int fromWhom) override;
  void UpdateHp(float newVal, int fromWho) override;
  void OnOwnerTransfer(bool hasBecomeClone) override;
  void EnablePhysics(bool enable) override;
  void DisablePhysics() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void CreateUnderCollider();
  void Drive();
  void ClampSpeed();
  void TryRam(Collider* other);
  void ShowFire();
  Sequence CarStartCRT();
  Sequence LeaveCRT();
  Sequence CrashCRT();
  // Our character sits in the seat.
  bool OurDriverSeated() const;

  bool physicsOn_ = true;
  bool wasMine_ = true;
  std::set<const Collider*> rammed_;
};

// A motorbike: a car with two wheels and its own template and kind.
class MotoController : public CarController {};

}  // namespace bf
