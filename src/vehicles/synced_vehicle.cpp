#include "vehicles/synced_vehicle.h"

#include <cmath>

#include "character/character_motor.h"
#include "platform/net/network.h"
#include "platform/physics/rigidbody.h"
#include "services/statistics_manager.h"
#include "vehicles/vehicles_seams.h"

namespace bf {

void SyncedVehicle::Awake() {
  Vehicle::Awake();
  wasMine_ = IsMine();
}

void SyncedVehicle::Update() {
  bool mine = IsMine();
  if (mine != wasMine_) {
    wasMine_ = mine;
    OnOwnerTransfer(!mine);
  }
  isClone = !mine;
  // A rider who left the room takes no leave: the seat is free again.
  if (isBusyByPlayer && !myDriver) {
    isBusyByPlayer = false;
    OnRiderVanished();
  }
}

// --- the seat ------------------------------------------------------------------------------

void SyncedVehicle::TakeSeat(int playerViewId) {
  if (NetworkView* player = Network::GetView(playerViewId))
    if (auto* driver = player->GetComponent<CharacterMotor>()) myDriver.Reset(driver);
  isBusyByPlayer = true;
}

void SyncedVehicle::OnPlayerSitMeRPC(int playerViewId) {
  Vehicle::OnPlayerSitMeRPC(playerViewId);
  TakeSeat(playerViewId);
}

void SyncedVehicle::OnPlayerLeaveMe(CharacterMotor* player) {
  Vehicle::OnPlayerLeaveMe(player);
  if (NetworkView* v = networkView())
    v->RPC("OnPlayerLeaveMeRPC", RpcTarget::All);
  else
    OnPlayerLeaveMeRPC();
}

bool SyncedVehicle::OurRiderSeated() const {
  CharacterMotor* driver = myDriver.get();
  return isBusyByPlayer && driver && driver->IsMine();
}

void SyncedVehicle::ThrowRiderOut() {
  CharacterMotor* driver = myDriver.get();
  if (!driver || !isBusyByPlayer) return;
  if (driver->IsMine()) {
    // The camera switcher gets our rider out with its views; a device without one (a computer
    // player's) gets out at once.
    if (IVehicleCameras* cams = VehiclesSeams::Current().cameras)
      cams->GetOutFromCar();
    else
      driver->OnLeaveCar(driver->mySittingCarViewId);
  }
  if (IVehicleWindow* w = VehiclesSeams::Current().window) w->RemoveCarTeamIndicator(*this);
}

// --- hit points ------------------------------------------------------------------------------

void SyncedVehicle::ApplyDamageRPC(int dmg, int fromWhom) {
  if (!IsMine() || _hp == 0 || dmg <= 0) return;
  Vehicle::ApplyDamageRPC(dmg, fromWhom);
  if (stopHpAfterCrash && crashed) return;
  // Not buffered: a device that joins later reads the hit points from the stream.
  if (NetworkView* v = networkView())
    v->RPC("UpdateHp", RpcTarget::All, _hp, fromWhom);
  else
    UpdateHp(_hp, fromWhom);
}

void SyncedVehicle::UpdateHp(float newVal, int fromWho) {
  if (dying_) return;
  Vehicle::UpdateHp(newVal, fromWho);
  if (_hp <= 0) {
    dying_ = true;
    NetworkView* shooter = Network::GetView(fromWho);
    if (shooter && shooter->isMine() && shooter->GetComponent<CharacterMotor>())
      StatisticsManager::AddExp(expPoints);
    StartSequence(DeathCRT());
    return;
  }
  if (_hp <= FIRE_HP_SHARE * maxHP) OnBadlyDamaged();
}

void SyncedVehicle::OnSerializeNetworkView(NetStream& stream, const NetMessageInfo& /*info*/) {
  if (stream.isWriting()) {
    stream.SendNext(_hp);
    return;
  }
  float hp = stream.ReceiveNext<float>();
  // Hits arrive as calls; the stream only tells a device that came later how things stand.
  if (!stream.ok() || !std::isfinite(hp) || hpSynced_) return;
  hpSynced_ = true;
  if (hp < _hp) UpdateHp(hp, 0);
}

// --- the gun relay ---------------------------------------------------------------------------

void SyncedVehicle::StartShoot(float /*holdStrength*/) { SendGunStart(); }

void SyncedVehicle::StopShooting() { SendGunStop(); }

void SyncedVehicle::PushBulletForRPC(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
  SendGunShot(pos, rot, timeSinceGameStart);
}

void SyncedVehicle::ScheduleSleep(float seconds) {
  CancelInvoke(DISABLE_PHYSICS);
  Invoke(DISABLE_PHYSICS, seconds, [this] { DisablePhysics(); });
}

bool SyncedVehicle::BodySimulated(const Rigidbody* body) { return body && !body->isKinematic(); }

}  // namespace bf
