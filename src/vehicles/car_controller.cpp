/*
 * Runs a car on its owning device and shows it elsewhere from the state stream. Update watches for
 * a change of owner or a vanished driver, while FixedUpdate passes the input fields to the wheel
 * kit and caps the speed, but just where the car is owned and physicsOn_ is set. EnablePhysics
 * flips that flag together with the wheel kit, the clone assist and the resting box, and delayed
 * calls named DISABLE_PHYSICS later put an unused car to sleep. Damage is worked out by the owner
 * and sent round as a finished hp value, which leads to fire and then the wreck.
 */
#include "vehicles/car_controller.h"

#include <algorithm>
#include <cmath>

#include "character/character_motor.h"
#include "character/smooth_move.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_vehicle.h"
#include "services/statistics_manager.h"
#include "vehicles/car_clone_assist.h"
#include "vehicles/vehicle_effects.h"
#include "vehicles/vehicles_seams.h"
#include "weapons/weapons_pool_manager.h"

namespace bf {

// --- creation --------------------------------------------------------------------------------

void CarController::Awake() {
  Vehicle::Awake();
  vp.Reset(GetComponent<WheelVehicle>());
  carCloneAssist.Reset(GetComponent<CarCloneAssist>());
  if (!mainCollider) mainCollider.Reset(GetComponent<BoxCollider>());
  // Needs vp and mainCollider resolved above; without either, or without wheels, no resting box is
  // made.
  CreateUnderCollider();
  // The field starts true, so without this a copy would report an owner transfer on its first
  // Update.
  wasMine_ = IsMine();
}

// Sizes the box from the body and the first wheel: a body 2 wide and 4 long on wheels of radius
// 0.4 gives 0.68 x 0.8 x 2.4. Its height on the car follows the assist's wheel pivot, or one
// radius when there is none.
void CarController::CreateUnderCollider() {
  WheelVehicle* kit = vp.get();
  BoxCollider* main = mainCollider.get();
  if (!kit || !main || kit->wheelCount() == 0) return;
  float radius = kit->wheel(0).radius;
  float h = radius;
  if (CarCloneAssist* assist = carCloneAssist.get(); assist && assist->wheelPivot)
    h = transform()->InverseTransformPoint(assist->wheelPivot->position()).y;
  Vector3 size = main->size();
  auto* under = gameObject()->AddComponent<BoxCollider>(Vector3{size.x * 0.34f, radius * 2.0f, size.z * 0.6f},
                                                        Vector3{0, h, 0});
  under->SetEnabled(false);
  underCollider.Reset(under);
}

void CarController::Start() { StartSequence(CarStartCRT()); }

Sequence CarController::CarStartCRT() {
  _hp = maxHP;
  isClone = !IsMine();
  EnablePhysics(IsMine());
  // Queued after EnablePhysics, which cancels calls of this name and would otherwise drop this
  // shorter delay.
  if (IsMine()) Invoke(DISABLE_PHYSICS, SLEEP_AFTER_START, [this] { DisablePhysics(); });
  co_await WaitFrame{};
  UpdateWeakDevice();
}

// --- properties ------------------------------------------------------------------------------

float CarController::CurrentSpeed() const {
  WheelVehicle* kit = vp.get();
  // Reads as zero while physics is off, whatever speed the kit still holds.
  return kit && physicsOn_ ? kit->speed() : 0.0f;
}

float CarController::CurrentSpeedSqr() const {
  WheelVehicle* kit = vp.get();
  return kit && physicsOn_ ? kit->speedSquared() : 0.0f;
}

Rigidbody* CarController::body() const { return GetComponent<Rigidbody>(); }

// An owner whose car is asleep also falls through to the streamed speed, and a car without an
// assist reports no motion.
Vector3 CarController::SeenVelocity() const {
  if (Rigidbody* rb = body(); rb && physicsOn_ && !rb->isKinematic()) return rb->velocity();
  CarCloneAssist* assist = carCloneAssist.get();
  return assist ? transform()->forward() * assist->StreamedSpeed() : Vector3{};
}

bool CarController::OurDriverSeated() const {
  CharacterMotor* driver = myDriver.get();
  return isBusyByPlayer && driver && driver->IsMine();
}

// --- every frame and physics step ------------------------------------------------------------

void CarController::Update() {
  bool mine = IsMine();
  // Ownership is compared with the last frame's, and the new value is stored first, so each change
  // is handed on once.
  if (mine != wasMine_) {
    wasMine_ = mine;
    OnOwnerTransfer(!mine);
  }
  isClone = !mine;
  // A driver who left the room takes no leave: the seat is free again and the car stops.
  if (isBusyByPlayer && !myDriver) {
    isBusyByPlayer = false;
    accel = brake = steer = 0;
    ebrake = 1;
    // The delay leaves time for someone else to get in; DisablePhysics then does nothing.
    if (mine) Invoke(DISABLE_PHYSICS, LEAVE_SLEEP_DELAY, [this] { DisablePhysics(); });
  }
}

void CarController::OnOwnerTransfer(bool hasBecomeClone) {
  Vehicle::OnOwnerTransfer(hasBecomeClone);
  // Positions buffered before the transfer came under the former owner and must not be played back
  // after it.
  if (SmoothMove* move = smoothMove.get()) move->BufferedPositions.clear();
  // The new owner runs the physics: at once for its own driver, else until the car sleeps.
  if (!hasBecomeClone) EnablePhysics(true);
}

void CarController::FixedUpdate() {
  if (!IsMine() || !physicsOn_) return;
  Drive();
  ClampSpeed();
}

void CarController::Drive() {
  WheelVehicle* kit = vp.get();
  if (!kit) return;
  if (Alive() && isBusyByPlayer) {
    // Less lock as the car speeds up, so that a full turn at speed swerves instead of rolling.
    float share = carInfo.maxSpeed > 0 ? std::min(1.0f, kit->speed() / carInfo.maxSpeed) : 0.0f;
    // At half the top speed a full turn gives 1 - 0.55 * 0.5 = 0.725 of the lock, and at top speed
    // 0.45. With no top speed set, the share is 0 and the full lock stays.
    kit->SetInputs(accel, brake, steer * (1.0f - HIGH_SPEED_STEER_CUT * share), ebrake);
  } else {
    // With nobody driving, or once the car is dead, the input fields are not read, so leftover
    // values in them cannot move it.
    kit->SetThrottle(0);
    kit->SetBrake(0);
    kit->SetHandbrake(IDLE_PARKING_BRAKE);
  }
}

void CarController::ClampSpeed() {
  Rigidbody* rb = body();
  WheelVehicle* kit = vp.get();
  if (!rb || !kit || carInfo.maxSpeed <= 0) return;
  // Squares are compared, then the whole velocity is scaled with its direction kept: (24, 0, 18)
  // under a limit of 20 becomes (16, 0, 12). Any vertical part shrinks along with it.
  if (kit->speedSquared() > carInfo.MaxSpeedSqr())
    rb->SetVelocity(rb->velocity().normalized() * carInfo.maxSpeed);
}

// --- physics on and off ----------------------------------------------------------------------

void CarController::EnablePhysics(bool enable) {
  physicsOn_ = enable;
  if (CarCloneAssist* assist = carCloneAssist.get()) assist->SetEnabled(!enable);
  if (WheelVehicle* kit = vp.get()) kit->SetEnabled(enable);
  // Copies follow the stream; only the owner's body falls and collides freely.
  if (Rigidbody* rb = body()) {
    // This follows ownership, not the enable argument, so an owned car that is asleep still has a
    // live body.
    rb->SetIsKinematic(!IsMine());
    rb->SetUseGravity(true);
  }
  // The box takes over from the wheels, so exactly one of the two is switched on to carry the car.
  if (BoxCollider* under = underCollider.get()) under->SetEnabled(!enable);
  if (CarCloneAssist* assist = carCloneAssist.get()) assist->OnPhysicsToggle(enable);
  if (enable && IsMine()) {
    // An older pending call would end this wake early, so it is cancelled before the full delay
    // starts again.
    CancelInvoke(DISABLE_PHYSICS);
    Invoke(DISABLE_PHYSICS, SLEEP_AFTER_WAKE, [this] { DisablePhysics(); });
  }
}

void CarController::DisablePhysics() {
  // Sleep calls may have been queued before someone sat down; this check makes them harmless.
  if (isBusyByPlayer) return;
  Vehicle::DisablePhysics();
}

// --- the seat --------------------------------------------------------------------------------

void CarController::OnPlayerSitMeRPC(int playerViewId) {
  Vehicle::OnPlayerSitMeRPC(playerViewId);
  if (IsMine()) CancelInvoke(DISABLE_PHYSICS);
  if (NetworkView* player = Network::GetView(playerViewId)) {
    // Waking queues a new sleep call, which DisablePhysics ignores for as long as the seat is
    // taken.
    if (player->isMine() && IsMine()) EnablePhysics(true);
    if (auto* driver = player->GetComponent<CharacterMotor>()) myDriver.Reset(driver);
  }
  isBusyByPlayer = true;
  ebrake = 0;
}

void CarController::OnPlayerLeaveMe(CharacterMotor* player) {
  Vehicle::OnPlayerLeaveMe(player);
  // The leave sequence starts through the RPC on every device, or by a direct call when the car
  // has no network view.
  if (NetworkView* v = networkView())
    v->RPC("OnPlayerLeaveMeRPC", RpcTarget::All);
  else
    OnPlayerLeaveMeRPC();
}

void CarController::OnPlayerLeaveMeRPC() { StartSequence(LeaveCRT()); }

Sequence CarController::LeaveCRT() {
  isBusyByPlayer = false;
  accel = brake = steer = 0;
  ebrake = 1;
  if (IVehicleWindow* w = VehiclesSeams::Current().window) w->RemoveCarTeamIndicator(*this);
  co_await WaitSeconds{LEAVE_SLEEP_DELAY};
  bool taken = isBusyByPlayer;
  // The seat is looked at again after the wait. A free car sleeps on its owner, and a taken one
  // stops simulating where it is a copy; an owner whose car was taken again keeps its physics
  // running.
  if ((!taken && IsMine()) || (taken && !IsMine())) EnablePhysics(false);
}

// --- damage, fire and the wreck --------------------------------------------------------------

void CarController::ApplyDamageRPC(int dmg, int fromWhom) {
  // Only the owner subtracts damage and then sends the resulting hp, so devices do not each count
  // the same hit.
  if (!IsMine() || _hp == 0 || dmg <= 0) return;
  Vehicle::ApplyDamageRPC(dmg, fromWhom);
  if (crashed) return;
  if (NetworkView* v = networkView())
    v->RPC("UpdateHp", RpcTarget::All, _hp, fromWhom);
  else
    UpdateHp(_hp, fromWhom);
}

void CarController::UpdateHp(float newVal, int fromWho) {
  // Without this a second update at zero hp would start another crash and grant the experience
  // again.
  if (crashed) return;
  Vehicle::UpdateHp(newVal, fromWho);
  if (_hp <= 0) {
    NetworkView* shooter = Network::GetView(fromWho);
    // This runs on every device that gets the update, so the experience goes to the one that owns
    // the shooter's character.
    if (shooter && shooter->isMine() && shooter->GetComponent<CharacterMotor>())
      StatisticsManager::AddExp(expPoints);
    StartSequence(CrashCRT());
    return;
  }
  // With maxHP 200 the fire starts at 60 or less, and a fire already burning is not doubled.
  if (_hp <= FIRE_HP_SHARE * maxHP && !Fire) ShowFire();
}

void CarController::ShowFire() {
  // When no fire object comes back, Fire stays empty and the next low hp update tries again.
  if (GameObject* fire = ShowVehicleFire(FumePivot)) Fire.Reset(fire);
}

Sequence CarController::CrashCRT() {
  // Set before the first wait, so updates that arrive during the sequence are turned away.
  crashed = true;
  if (CharacterMotor* driver = myDriver.get(); driver && isBusyByPlayer) {
    if (driver->IsMine())
      if (IVehicleCameras* cams = VehiclesSeams::Current().cameras) cams->GetOutFromCar();
    if (IVehicleWindow* w = VehiclesSeams::Current().window) w->RemoveCarTeamIndicator(*this);
  }
  co_await WaitFrame{};
  ShowVehicleExplosion(FumePivot);
  // The spin is left to the owner's simulated body; copies get the motion through the stream.
  if (IsMine())
    if (Rigidbody* rb = body(); rb && !rb->isKinematic())
      rb->AddTorque(Vector3::up() * WRECK_SPIN, ForceMode::Impulse);
  co_await WaitSeconds{WRECK_TIME};
  // The owner removes the networked object for everyone, after the wreck has stayed in view for
  // WRECK_TIME.
  if (IsMine()) Network::Destroy(gameObject());
}

// --- running over pedestrians ----------------------------------------------------------------

void CarController::OnCollisionEnter(const Collision& collision) { TryRam(collision.collider); }

// Speeds are compared squared: 1.5 units/s gives 2.25 and is too slow, 3 gives 9 and counts.
// Characters owned by this device are spared.
void CarController::TryRam(Collider* other) {
  Rigidbody* rb = body();
  // The speed the car hit with, from before the step that stopped it.
  if (!other || !IsMine() || !rb || !physicsOn_ || rb->preStepVelocity().sqrMagnitude() < RAM_MIN_SPEED_SQR)
    return;
  auto* victim = other->gameObject() ? other->gameObject()->GetComponent<CharacterMotor>() : nullptr;
  if (!victim || victim->IsMine() || rammed_.count(other)) return;
  // Recorded before the driver check, so a driverless car also passes through the character but
  // does no damage. The stored pointers serve as keys and are not followed.
  rammed_.insert(other);
  // From now on the car passes through that character.
  if (BoxCollider* main = mainCollider.get()) Physics::IgnoreCollision(main, other);
  CharacterMotor* driver = myDriver.get();
  if (!driver) return;
  victim->ApplyDamage(RAM_DAMAGE, driver->ViewId());
}

// --- the gun relay ---------------------------------------------------------------------------

void CarController::StartShoot(float /*holdStrength*/) { SendGunStart(); }

void CarController::StopShooting() { SendGunStop(); }

void CarController::PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
  SendGunShot(pos, rot, timeSinceGameStart);
}

// --- the state stream ------------------------------------------------------------------------

void CarController::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& /*info*/) {
  if (stream.isWriting()) {
    WheelVehicle* kit = vp.get();
    float steerIn = kit ? kit->steerInput() : 0.0f;
    float speed = CurrentSpeedSqr();
    // The sign carries braking: 5 units/s goes out as 25, or as -25 with the brake pressed and no
    // throttle.
    if (kit && kit->accelInput() == 0 && kit->brakeInput() != 0) speed = -speed;
    // The reading side below must take these four values in the same order and types.
    stream.SendNext(transform()->position());
    stream.SendNext(transform()->rotation());
    stream.SendNext(steerIn);
    stream.SendNext(speed);
    return;
  }
  Vector3 pos = stream.ReceiveNext<Vector3>();
  Quaternion rot = stream.ReceiveNext<Quaternion>();
  float steerIn = stream.ReceiveNext<float>();
  float speed = stream.ReceiveNext<float>();
  // A broken pose drops the whole pack, while a bad steer or speed is merely replaced by 0 further
  // down.
  if (!stream.ok() || !pos.IsFinite() || !rot.IsFinite()) return;
  if (SmoothMove* move = smoothMove.get()) move->AddStreamPack(pos, rot);
  if (CarCloneAssist* assist = carCloneAssist.get()) {
    assist->steer = std::isfinite(steerIn) ? steerIn : 0.0f;
    assist->speed = std::isfinite(speed) ? speed : 0.0f;
  }
}

}  // namespace bf
