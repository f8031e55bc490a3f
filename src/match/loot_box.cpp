/*
 * Turns the first hit on a crate into one loot drop that all devices share. ApplyDamage breaks the
 * crate directly where this device owns the view and otherwise sends a request; BreakLootBoxR
 * draws the loot index and broadcasts it; OnLootBoxBrokenR hides the crate and spawns that entry.
 * Each step has its own guard against repeats: asked_, hp and opened_.
 */
#include "match/loot_box.h"

#include "match/game_controller.h"
#include "match/loot_drop.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"

namespace bf {

namespace {
bool IsBattleRoyale(GameMode m) { return m == GameMode::BattleRoyalePvP || m == GameMode::BattleRoyaleTeams; }
}  // namespace

void LootBox::Awake() {
  view_ = GetComponent<NetworkView>();
  if (!view_) return;
  view_->RegisterRPC("BreakLootBoxR", this, [this](const NetMessageInfo&) {
    if (view_->isMine()) BreakLootBoxR();
  });
  view_->RegisterRPC("OnLootBoxBrokenR", this, [this](int loot, const NetMessageInfo& info) {
    if (FromMaster(info)) OnLootBoxBrokenR(loot);
  });
}

void LootBox::Start() {
  if (!IsBattleRoyale(GameController::gameType())) gameObject()->SetActive(false);
}

bool LootBox::FromMaster(const NetMessageInfo& info) const {
  const NetRoom* room = Network::room();
  // Without a room there is no master client to compare with, so the message is accepted.
  if (!room || info.sender.actorNumber == room->masterClientId) return true;
  Log::Warn("loot from actor " + std::to_string(info.sender.actorNumber) +
            ", who is not the master client; ignored");
  return false;
}

void LootBox::ApplyDamage(float, int) {
  // The amount of damage is ignored: one hit is enough, and later hits on this device send nothing
  // more.
  if (hp == 0 || asked_) return;
  asked_ = true;
  if (view_ && view_->isMine())
    BreakLootBoxR();
  else if (view_)
    view_->RPC("BreakLootBoxR", RpcTarget::MasterClient);
}

void LootBox::BreakLootBoxR() {
  if (hp == 0) return;
  hp = 0;
  int loot = Device::Current().random().Range(0, static_cast<int>(LootDrop::Table().size()));
  if (view_) view_->RPC("OnLootBoxBrokenR", RpcTarget::All, loot);
}

void LootBox::OnLootBoxBrokenR(int lootIndex) {
  // Testing hp here would fail on the device that broke the crate: its hp is already 0 when the
  // broadcast arrives, and its loot would not appear.
  if (opened_) return;
  opened_ = true;
  hp = 0;
  if (GameObject* box = crate.get()) box->SetActive(false);
  GameObject* loot = LootDrop::Spawn(lootIndex, transform()->position() + Vector3::up() * LOOT_HEIGHT);
  Log::Debug(gameObject()->name() + " broke: " + (loot ? loot->name() : std::string("nothing")));
  Device::Current().world().Destroy(gameObject(), REMOVE_DELAY);
}

}  // namespace bf
