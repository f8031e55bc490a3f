/*
 * Lets a vehicle be handled as a sandbox object: being driven counts as being held, and a
 * carrier's grab freezes the vehicle's body until release. The overloads without a sender change
 * only the selected flag, while those given the carrier's view id also switch the physics.
 */
#include "sandbox/inventory_car_object.h"

#include "platform/core/game_object.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/vehicle.h"

namespace bf {

Vehicle* InventoryCarObject::MyCar() {
  if (!myCar) myCar.Reset(GetComponent<Vehicle>());
  return myCar.get();
}

void InventoryCarObject::Start() { MyCar(); }

// Replaces the base step without calling it, so a vehicle's body is neither added nor destroyed
// here, whatever isPhysicsObject says.
void InventoryCarObject::OnCreated() { rb.Reset(GetComponent<Rigidbody>()); }

bool InventoryCarObject::isSelected() const {
  // Looked up afresh, since a const method cannot fill the cached myCar.
  Vehicle* car = GetComponent<Vehicle>();
  return (car && car->isBusyByPlayer) || InventoryObject::isSelected();
}

void InventoryCarObject::Select() {
  if (isSelectable) SetSelected(true);
}

void InventoryCarObject::Select(int senderViewId) {
  if (!isSelectable) return;
  SetSelected(true);
  if (!Network::GetView(senderViewId)) return;
  if (Vehicle* car = MyCar()) car->EnablePhysics(false);
  if (Rigidbody* body = rb.get()) {
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
}

void InventoryCarObject::Deselect() { SetSelected(false); }

void InventoryCarObject::Deselect(int senderViewId) {
  SetSelected(false);
  NetworkView* sender = Network::GetView(senderViewId);
  if (!sender) return;
  if (sender->isMine())
    if (Vehicle* car = MyCar()) car->EnablePhysics(true);
  // Only the owner's copy falls; the others follow its stream.
  if (Rigidbody* body = rb.get()) {
    body->SetIsKinematic(!IsMine());
    body->SetUseGravity(IsMine());
  }
}

}  // namespace bf
