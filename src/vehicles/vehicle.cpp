/*
 * Holds what vehicles share on every device: the list of live ones, the seat, the hit points, the
 * gun relay and the remote calls that keep them in step. Awake finds the view and registers the
 * calls, so senders and handlers depend on it having run. Calls go out through the view to all
 * devices, and the handlers take the sender into account. Damage sent by ApplyDamage is subtracted
 * by the owner alone. OnTriggerEnter notes the vehicle on our character, and EnterableFor tests it
 * again when asked.
 */
#include "vehicles/vehicle.h"

#include <algorithm>
#include <cmath>

#include "character/character_motor.h"
#include "character/smooth_move.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/physics/collider.h"
#include "vehicles/gun_firing_cycle.h"
#include "vehicles/vehicles_seams.h"
#include "weapons/base_weapon_script.h"
#include "weapons/damage_reciver2.h"

namespace bf {

namespace {

// One list per device, holding raw pointers: Awake adds a vehicle and OnDestroy must remove it, or
// All() would hand out a dead one.
struct LiveVehicles {
  std::vector<Vehicle*> list;
};

LiveVehicles& Live() { return Device::Current().Get<LiveVehicles>(); }

// The character whose movement capsule `c` is, or null (hit boxes and props are not).
CharacterMotor* CharacterOfCapsule(const Collider* c) {
  if (!c || !c->gameObject()) return nullptr;
  return c->gameObject()->GetComponent<CharacterMotor>();
}

}  // namespace

VehiclesSeams& VehiclesSeams::Current() { return Device::Current().Get<VehiclesSeams>(); }

const std::vector<Vehicle*>& Vehicle::All() { return Live().list; }

// Only compares addresses, so a pointer to a vehicle already destroyed can be tested without
// reading through it.
bool Vehicle::IsLive(const Vehicle* v) {
  if (!v) return false;
  const auto& list = Live().list;
  return std::find(list.begin(), list.end(), v) != list.end();
}

// --- identity --------------------------------------------------------------------------------

NetworkView* Vehicle::networkView() const { return view_; }

int Vehicle::ViewId() const { return view_ ? view_->viewID() : 0; }

// A vehicle without a view counts as ours, so it also works outside the network.
bool Vehicle::IsMine() const { return !view_ || view_->isMine(); }

bool Vehicle::FromVehicleOwner(const NetMessageInfo& info) const {
  if (!view_ || !Network::inRoom()) return true;
  return info.sender.actorNumber == view_->owner().actorNumber;
}

// The attacker's id is kept only when its view belongs to the sender: a call from actor 2 naming
// actor 3's character yields 0, so the damage still counts but is credited to nobody.
int Vehicle::StampedAttacker(int fromWhom, const NetPlayer& sender) {
  if (fromWhom == 0 || !Network::inRoom()) return fromWhom;
  NetworkView* attacker = Network::GetView(fromWhom);
  return attacker && attacker->owner().actorNumber == sender.actorNumber ? fromWhom : 0;
}

// --- lifecycle -------------------------------------------------------------------------------

void Vehicle::Awake() {
  view_ = GetComponent<NetworkView>();
  smoothMove.Reset(GetComponent<SmoothMove>());
  DamageReciver2* receiver = GetComponent<DamageReciver2>();
  if (!receiver) receiver = gameObject()->AddComponent<DamageReciver2>();
  damageReciver.Reset(receiver);
  _hp = maxHP;
  Live().list.push_back(this);
  RegisterRemoteCalls();
}

void Vehicle::OnDestroy() {
  std::erase(Live().list, this);
  // The registered handlers capture this, so they must go before the object does.
  if (view_) view_->UnregisterRPCs(this);
}

void Vehicle::Start() { StartSequence(BaseStartCRT()); }

Sequence Vehicle::BaseStartCRT() {
  // Set again after Awake, so a maxHP changed in between counts.
  _hp = maxHP;
  isClone = !IsMine();
  co_await WaitFrame{};
  UpdateWeakDevice();
}

void Vehicle::UpdateWeakDevice() {
  // Our vehicles cast no projector shadow: nothing to remove on a weak device.
}

void Vehicle::RegisterRemoteCalls() {
  if (!view_) return;
  view_->RegisterRPC("ApplyDamageRPC", this, [this](int dmg, int fromWhom, const NetMessageInfo& info) {
    ApplyDamageRPC(dmg, StampedAttacker(fromWhom, info.sender));
  });
  view_->RegisterRPC("UpdateHp", this, [this](float newVal, int fromWho, const NetMessageInfo& info) {
    // Hit points are the owner's: anybody else's value is ignored.
    if (FromVehicleOwner(info)) UpdateHp(newVal, fromWho);
  });
  view_->RegisterRPC("OnPlayerSitMeRPC", this, [this](int playerViewId, const NetMessageInfo& info) {
    NetworkView* player = Network::GetView(playerViewId);
    // In a room a player is seated only by a call from that player's own device.
    if (!player || (Network::inRoom() && player->owner().actorNumber != info.sender.actorNumber)) return;
    OnPlayerSitMeRPC(playerViewId);
  });
  view_->RegisterRPC("OnPlayerLeaveMeRPC", this, [this](const NetMessageInfo& info) {
    CharacterMotor* driver = myDriver.get();
    bool fromDriver = driver && driver->FromOwner(info);
    // The driver's device or the vehicle's owner may empty the seat; once the driver is gone, a
    // call from anybody does.
    if (!Network::inRoom() || fromDriver || !driver || FromVehicleOwner(info)) OnPlayerLeaveMeRPC();
  });
  RegisterGunCalls();
  view_->ownershipTransfer = OwnershipOption::Request;
  view_->ownershipRequested.Subscribe(
      this, [this](NetworkView*, NetPlayer requester) { OnOwnershipRequested(requester); });
}

void Vehicle::RegisterGunCalls() {
  view_->RegisterRPC("StartShootRPC", this, [this](const NetMessageInfo& info) {
    if (FromVehicleOwner(info)) GunStartShooting();
  });
  view_->RegisterRPC("StopShootRPC", this, [this](const NetMessageInfo& info) {
    if (FromVehicleOwner(info)) GunStopShooting();
  });
  view_->RegisterRPC("PushBulletRPC", this,
                     [this](Vector3 pos, Vector3 rot, float t, const NetMessageInfo& info) {
                       // A NaN or infinite position or rotation is dropped before it reaches the
                       // gun.
                       if (BaseWeaponScript* gun = gunController.get();
                           gun && FromVehicleOwner(info) && pos.IsFinite() && rot.IsFinite())
                         gun->ShootFromRPC(pos, rot, t);
                     });
}

// RpcTarget::All includes this device, so the gun starts here through the same handler as on the
// others, and only if the sender owns the vehicle.
void Vehicle::SendGunStart() {
  if (NetworkView* v = networkView(); v && Shootable()) v->RPC("StartShootRPC", RpcTarget::All);
}

void Vehicle::SendGunStop() {
  if (NetworkView* v = networkView(); v && Shootable()) v->RPC("StopShootRPC", RpcTarget::All);
}

void Vehicle::SendGunShot(Vector3 pos, Vector3 rot, float timeSinceGameStart) {
  if (NetworkView* v = networkView()) v->RPC("PushBulletRPC", RpcTarget::All, pos, rot, timeSinceGameStart);
}

void Vehicle::GunStartShooting() {
  BaseWeaponScript* gun = gunController.get();
  if (!gun) return;
  gun->StartShooting(0);
  if (auto* cycle = gun->GetComponent<GunFiringCycle>()) cycle->SetFiring(true);
}

void Vehicle::GunStopShooting() {
  BaseWeaponScript* gun = gunController.get();
  if (!gun) return;
  gun->StopShooting();
  if (auto* cycle = gun->GetComponent<GunFiringCycle>()) cycle->SetFiring(false);
}

void Vehicle::OnOwnershipRequested(const NetPlayer& requester) {
  CharacterMotor* asker = nullptr;
  for (CharacterMotor* m : Device::Current().world().FindObjectsOfType<CharacterMotor>())
    if (NetworkView* v = m->networkView(); v && v->owner().actorNumber == requester.actorNumber) asker = m;
  CharacterMotor* driver = myDriver.get();
  // A seat marked busy is still free when its driver is gone, or when the asker is that driver
  // because the seat call came before this request.
  bool seatFree = !isBusyByPlayer || !driver || driver == asker;
  if (!Alive() || !asker || !seatFree || !InReach(*asker, OWNER_ENTER_SLACK)) {
    Log::Info("vehicle " + std::to_string(ViewId()) + ": the seat is refused to actor " +
              std::to_string(requester.actorNumber));
    return;
  }
  view_->TransferOwnership(requester.actorNumber);
}

// --- seat ------------------------------------------------------------------------------------

bool Vehicle::AreFreeForSitting() {
  // Besides answering, this refreshes isBusyByPlayer from the pivot's children; without a pivot
  // the seat counts as empty.
  isBusyByPlayer = playerPlacePivot && playerPlacePivot->childCount() > 0;
  return Alive() && !isBusyByPlayer && !crashed;
}

bool Vehicle::InReach(const CharacterMotor& player, float slack) const {
  Vector3 d = player.transform()->position() - transform()->position();
  return d.magnitude() <= ENTER_DISTANCE + slack;
}

Vehicle* Vehicle::EnterableFor(const CharacterMotor* player) {
  if (!player || player->isInCar || !player->IsAlive()) return nullptr;
  Vehicle* car = player->myCar;
  // The vehicle touched last may be gone, taken or driven off since.
  if (!IsLive(car) || !car->AreFreeForSitting() || !car->InReach(*player)) return nullptr;
  return car;
}

void Vehicle::SetDriver(CharacterMotor* driver) { myDriver.Reset(driver); }

bool Vehicle::OurDriverIsIn() const {
  CharacterMotor* driver = myDriver.get();
  return driver && driver->IsMine() && driver->isInCar;
}

// The seat pivot's position and rotation are copied to the rider each frame, so it follows the
// vehicle on every device that knows the driver.
void Vehicle::LateUpdate() {
  CharacterMotor* driver = myDriver.get();
  if (!isBusyByPlayer || !driver || !playerPlacePivot) return;
  driver->transform()->SetPositionAndRotation(playerPlacePivot->position(), playerPlacePivot->rotation());
}

void Vehicle::OnPlayerSitMe(CharacterMotor* player) {
  if (player && view_) view_->RPC("OnPlayerSitMeRPC", RpcTarget::All, player->ViewId());
}

void Vehicle::OnPlayerSitMeRPC(int /*playerViewId*/) {
  if (!IsMine())
    if (IVehicleWindow* w = VehiclesSeams::Current().window) w->CreateCarTeamIndicator(*this);
}

void Vehicle::OnPlayerLeaveMe(CharacterMotor* /*player*/) {
  if (!IsMine())
    if (IVehicleWindow* w = VehiclesSeams::Current().window) w->RemoveCarTeamIndicator(*this);
}

void Vehicle::OnTriggerEnter(Collider* other) {
  CharacterMotor* player = CharacterOfCapsule(other);
  if (!player || !player->IsMine() || player->isInCar || !AreFreeForSitting()) return;
  player->myCar = this;
  if (IVehicleWindow* w = VehiclesSeams::Current().window) w->ShowGetInCarBtn(true);
}

// Only the button goes; myCar keeps pointing here, which is why EnterableFor checks the reach and
// the seat again.
void Vehicle::OnTriggerExit(Collider* other) {
  CharacterMotor* player = CharacterOfCapsule(other);
  if (!player || !player->IsMine()) return;
  if (IVehicleWindow* w = VehiclesSeams::Current().window) w->ShowGetInCarBtn(false);
}

// --- hit points ------------------------------------------------------------------------------

void Vehicle::ApplyDamage(float val, int fromWhom) {
  if (!view_ || _hp <= 0 || !std::isfinite(val)) return;
  // Fractions are dropped, so 12.7 costs 12 and 0.9 is too little to send.
  int dmg = static_cast<int>(std::trunc(val));
  if (dmg <= 0) return;
  view_->RPC("ApplyDamageRPC", RpcTarget::All, dmg, fromWhom);
}

// The call reaches all devices but only the owner subtracts; 8 damage on 5 hit points stops at 0.
void Vehicle::ApplyDamageRPC(int dmg, int /*fromWhom*/) {
  if (!IsMine() || _hp == 0 || dmg <= 0) return;
  _hp = std::max(0.0f, _hp - static_cast<float>(dmg));
}

void Vehicle::ApplyHeal(float val) {
  if (!std::isfinite(val) || val <= 0) return;
  _hp = std::min(maxHP, _hp + val);
}

void Vehicle::UpdateHp(float newVal, int /*fromWho*/) {
  // NaN and infinity leave the old value; 120 against a maxHP of 100 is stored as 100.
  if (std::isfinite(newVal)) _hp = std::clamp(newVal, 0.0f, maxHP);
}

// --- physics and ownership ---------------------------------------------------------------------

void Vehicle::OnOwnerTransfer(bool hasBecomeClone) {
  // Only the loss of ownership is handled here; waking a body just gained is left to overrides
  // such as the plane's.
  if (hasBecomeClone) EnablePhysics(false);
}

void Vehicle::DisablePhysics() {
  // A planned sleep may fire after someone has sat down, so a taken seat keeps the physics as it
  // is.
  if (!isBusyByPlayer) EnablePhysics(false);
}

}  // namespace bf
