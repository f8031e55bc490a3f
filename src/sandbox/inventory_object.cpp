/*
 * Runs a sandbox object's life on one device: it joins the live list on waking, gets or loses a
 * rigidbody, and is switched between kinematic and falling as players select, release and throw
 * it. OnCreated fills rb, which the other methods test before use because an object may have no
 * body. Ownership decides which copy simulates, so FollowOwnership runs at creation and again
 * after a transfer.
 */
#include "sandbox/inventory_object.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/vehicle.h"

namespace bf {

bool InventoryObject::IsMine() const {
  NetworkView* v = view();
  // An object without a network view exists on this device alone and counts as ours.
  return !v || v->isMine();
}

Vector3 InventoryObject::Size() const {
  // Triggers are passed over because they only mark zones; the first solid collider gives the
  // size.
  for (Collider* c : gameObject()->GetComponents<Collider>())
    if (!c->isTrigger()) return c->bounds().size();
  return Vector3::one();
}

bool InventoryObject::IsVehicle() const { return GetComponent<Vehicle>() != nullptr; }

namespace {
struct LiveInventoryObjects {
  std::vector<InventoryObject*> list;
};
}  // namespace

const std::vector<InventoryObject*>& InventoryObject::Live() {
  return Device::Current().Get<LiveInventoryObjects>().list;
}

void InventoryObject::Awake() {
  Device::Current().Get<LiveInventoryObjects>().list.push_back(this);
  InventoryItem::Awake();
  // Comes last, once the object is listed and its calls are registered; subclasses replace this
  // step.
  OnCreated();
}

void InventoryObject::OnDestroy() {
  std::erase(Device::Current().Get<LiveInventoryObjects>().list, this);
  InventoryItem::OnDestroy();
}

void InventoryObject::OnCreated() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (!ownPhysics) {
    if (isPhysicsObject && !body) body = gameObject()->AddComponent<Rigidbody>();
    if (!isPhysicsObject && body) {
      Device::Current().world().Destroy(body);
      // Cleared so that rb below does not keep the body just destroyed.
      body = nullptr;
    }
  }
  rb.Reset(body);
  if (!ownPhysics) FollowOwnership();
  NetworkView* v = view();
  if (!v) return;
  // Whoever grabs an object gets it: the owner grants every request.
  v->ownershipRequested.Subscribe(this, [this](NetworkView* requested, NetPlayer requester) {
    if (!spawnedFromInventory()) return;
    Log::Info("sandbox: ownership of view " + std::to_string(requested->viewID()) + " goes to actor " +
              std::to_string(requester.actorNumber));
    requested->TransferOwnership(requester.actorNumber);
  });
  // The new owner simulates it, the old one follows.
  v->ownershipTransferred.Subscribe(this, [this](NetworkView*, NetPlayer) {
    // Grabbing itself causes a transfer, so a held object is left alone; otherwise its new owner
    // would make the body dynamic in the middle of the carry.
    if (!isSelected() && !ownPhysics) FollowOwnership();
  });
}

void InventoryObject::FollowOwnership() {
  Rigidbody* body = rb.get();
  if (!body) return;
  body->SetIsKinematic(!IsMine());
  body->SetUseGravity(IsMine());
}

void InventoryObject::Select() {
  SetSelected(true);
  if (Rigidbody* body = rb.get()) body->SetIsKinematic(true);
}

void InventoryObject::Select(int /*senderViewId*/) { Select(); }

void InventoryObject::Deselect() {
  SetSelected(false);
  if (Rigidbody* body = rb.get()) {
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
}

void InventoryObject::Deselect(int /*senderViewId*/) {
  SetSelected(false);
  // Elsewhere the body stays kinematic, so local gravity does not work against the owner's stream.
  if (Rigidbody* body = rb.get(); body && IsMine()) {
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
  }
}

void InventoryObject::Thow(Vector3 vel) {
  Rigidbody* body = rb.get();
  // An object without a body gets one for the flight, stored in rb so that later calls find it.
  if (!body) {
    body = gameObject()->AddComponent<Rigidbody>();
    rb.Reset(body);
  }
  body->SetIsKinematic(false);
  body->SetUseGravity(true);
  body->SetVelocity(vel);
}

void InventoryObject::OnCollisionExit(const Collision& /*collision*/) {
  // Vehicles and walkers follow their owners by their own streams.
  if (IsMine() || ownPhysics || IsVehicle() || !spawnedFromInventory()) return;
  FadeVelocity();
}

void InventoryObject::FadeVelocity() {
  // A new collision restarts the wait: exits at 0 s and 1.5 s bring the calming at 3.5 s, not at 2
  // s.
  StopSequence(fadeVelCrt_);
  fadeVelCrt_ = StartSequence(FadeVelocityCRT());
}

Sequence InventoryObject::FadeVelocityCRT() {
  if (!rb) co_return;
  co_await WaitSeconds{FADE_DELAY};
  // Read again after the wait, since the body may have been destroyed or made kinematic in the
  // meantime.
  if (Rigidbody* body = rb.get(); body && !body->isKinematic()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

}  // namespace bf
