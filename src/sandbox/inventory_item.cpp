/*
 * Keeps a sandbox object's identity and hit points and removes the object when they run out.
 * ApplyDamage works directly on the owner's device and otherwise sends ItemDamageR; the owner's
 * TakeDamage then sends DestroySelfR, and the owner's copy alone acts on it.
 */
#include "sandbox/inventory_item.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "sandbox/inventory_templates.h"

namespace bf {

std::string InventoryItem::CleanName(const std::string& name) {
  std::string out = name;
  // Repeats until no copy of the 7-character suffix is left: "Big Crate(Clone)(Clone)" becomes
  // "BigCrate".
  for (size_t at; (at = out.find("(Clone)")) != std::string::npos;) out.erase(at, 7);
  std::erase(out, ' ');
  return out;
}

std::string InventoryItem::templateName() const {
  return templateName_.empty() ? CleanName(gameObject()->name()) : templateName_;
}

NetworkView* InventoryItem::view() const { return GetComponent<NetworkView>(); }

bool InventoryItem::spawnedFromInventory() const { return InventoryTemplates::IsInventorySpawn(view()); }

InventoryItemData InventoryItem::Record() const {
  InventoryItemData d;
  d.categoryId = categoryId;
  d.id = id;
  d.templateName = templateName();
  d.pos = transform()->position();
  d.rot = transform()->eulerAngles();
  return d;
}

void InventoryItem::Awake() {
  NetworkView* v = view();
  if (!v) return;
  v->RegisterRPC("DestroySelfR", this, [this](const NetMessageInfo& info) { DestroySelfR(info); });
  // The call reaches all devices, so the ownership test keeps the damage from being counted more
  // than once.
  v->RegisterRPC("ItemDamageR", this, [this](float val, int /*fromWhom*/) {
    if (view() && view()->isMine()) TakeDamage(val);
  });
}

bool InventoryItem::FromOwnerOrMaster(const NetworkView& view, const NetMessageInfo& info) {
  const NetRoom* room = Network::room();
  if (!room) return true;  // offline: the call was made here
  // Owner number 0 means no player owns the view, and the master then stands in as its owner.
  int owner = view.ownerActorNr() != 0 ? view.ownerActorNr() : room->masterClientId;
  return info.sender.actorNumber == owner || info.sender.actorNumber == room->masterClientId;
}

void InventoryItem::DestroySelfR(const NetMessageInfo& info) {
  NetworkView* v = view();
  if (!v || !v->isMine() || !spawnedFromInventory()) return;
  if (!FromOwnerOrMaster(*v, info)) {
    Log::Warn("sandbox: DestroySelfR for view " + std::to_string(v->viewID()) + " from actor " +
              std::to_string(info.sender.actorNumber) + ", who may not remove it; ignored");
    return;
  }
  Network::Destroy(gameObject());
}

void InventoryItem::ApplyDamage(float val, int fromWhom) {
  NetworkView* v = view();
  // Written as !(val > 0) so that NaN is turned away too.
  if (!v || !spawnedFromInventory() || !(val > 0.0f)) return;
  if (v->isMine())
    TakeDamage(val);
  else
    v->RPC("ItemDamageR", RpcTarget::All, val, fromWhom);
}

void InventoryItem::ApplyHeal(float /*val*/) {}

void InventoryItem::TakeDamage(float val) {
  // Hits after the points run out stop here, so the removal is requested once. From 50, two hits
  // of 30 leave 20 and then -10, which sends DestroySelfR; a third changes nothing.
  if (!(val > 0.0f) || hp <= 0.0f) return;
  hp -= val;
  if (hp <= 0.0f && view()) view()->RPC("DestroySelfR", RpcTarget::All);
}

}  // namespace bf
