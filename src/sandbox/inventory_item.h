// The record of a sandbox object: which catalog item it is (category id, item id, template
// name), its hit points and, for saving, where it stands. Damage goes to the owner's device,
// which removes the object when its hit points run out.
#pragma once

#include <cstdint>
#include <string>

#include "data/game_config_data.h"
#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/net/net_types.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class NetworkView;

class InventoryItem : public Component, public IDestroyable {
 public:
  uint8_t id = 0;
  uint8_t categoryId = 0;
  InventoryCategoryType category = InventoryCategoryType::Props;
  float hp = 50.0f;
  Vector3 pos, rot;               // position and Euler degrees, for saved records
  int order = 0;                  // not used
  Vector3 size = Vector3::one();  // the catalog's box

  // The stored name; when empty the object's own name without "(Clone)" and spaces.
  std::string templateName() const;
  void SetTemplateName(std::string name) { templateName_ = std::move(name); }
  // The object was spawned from the inventory (not one of the map's own).
  bool spawnedFromInventory() const;
  NetworkView* view() const;
  // The saved form of the object as it stands now.
  InventoryItemData Record() const;

  // On the owner's device the hit points go down; elsewhere the damage is sent to the owner.
  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float val) override;

  void Awake() override;

  // What a scene name becomes as a template name.
  static std::string CleanName(const std::string& name);

 protected:
  // The owner removes the object; a call from anyone else (but the master) changes nothing.
  void DestroySelfR(const NetMessageInfo& info);
  static bool FromOwnerOrMaster(const NetworkView& view, const NetMessageInfo& info);

 private:
  void TakeDamage(float val);
  std::string templateName_;
};

}  // namespace bf
