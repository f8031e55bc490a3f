// A breakable crate of the battle royale. A hit on any device asks the master client to break
// it; the master alone decides, once, and tells every device which loot the crate held, so
// every device shows the same pickup and none is doubled. Inactive in every other mode.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class NetworkView;
struct NetMessageInfo;

class LootBox : public Component, public IDestroyable {
 public:
  static constexpr int SCENE_VIEW_ID_BASE = 100;  // + the crate's number on the map
  static constexpr float REMOVE_DELAY = 1.0f;
  static constexpr float LOOT_HEIGHT = 0.5f;

  Ref<GameObject> crate;  // the visible box
  int hp = 1;             // 0 once broken

  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float) override {}
  // On the master client: break it (once) and tell everyone what it held.
  void BreakLootBoxR();
  void OnLootBoxBrokenR(int lootIndex);
  bool broken() const { return hp == 0; }

  void Awake() override;
  void Start() override;

 private:
  bool FromMaster(const NetMessageInfo& info) const;

  NetworkView* view_ = nullptr;
  bool asked_ = false;
  bool opened_ = false;  // the loot is out on this device
};

}  // namespace bf
