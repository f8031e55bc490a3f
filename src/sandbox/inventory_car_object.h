// The sandbox record of a car or bike (and of any other vehicle template the catalog lists):
// it counts as held while someone drives it, and while it is carried its own physics is off.
#pragma once

#include "platform/core/object.h"
#include "sandbox/inventory_object.h"

namespace bf {

class Vehicle;

class InventoryCarObject : public InventoryObject {
 public:
  Ref<Vehicle> myCar;

  Vehicle* MyCar();
  bool isSelected() const override;
  void Select() override;
  void Select(int senderViewId) override;
  void Deselect() override;
  void Deselect(int senderViewId) override;

  void Start() override;

 protected:
  // The vehicle keeps its own body and physics.
  void OnCreated() override;
};

class InventoryMotoObject : public InventoryCarObject {};

}  // namespace bf
