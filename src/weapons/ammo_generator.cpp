/*
 * Spawns timed bonuses and loot, drawing at random on one device and sending the result to all by
 * remote call. A repeating timer, on the master client or offline, runs the CreateBonus without
 * arguments, and its message arrives at the overload taking an index and a kind. Loot goes a
 * similar way: OnBoomLootBox passes the request on if this device does not own the view, the owner
 * draws, and OnBoomLootBoxR spawns the item. Indices travel instead of names, so the point and
 * loot lists must have the same order on each device.
 */
#include "weapons/ammo_generator.h"

#include <cmath>

#include "content/map_scene.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/templates.h"
#include "platform/net/network.h"
#include "platform/net/network_client.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "platform/pool/object_pool.h"
#include "platform/ui/tween.h"
#include "weapons/hazard_templates.h"

namespace bf {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Parent first, then each child's subtree: a container holding A (with child B) and C gives
// container 0, A 1, B 2, C 3.
void CollectDescendants(Transform* t, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(t->gameObject());
  for (Transform* child : t->children()) CollectDescendants(child, out);
}

// An uncollected bonus waits at the point (the container's points are not bonuses).
bool HoldsBonus(const Transform& point) {
  for (Transform* child : point.children())
    if (!child->gameObject()->name().starts_with(content::map_parts::POINT)) return true;
  return false;
}

}  // namespace

AmmoGenerator* AmmoGenerator::instance() { return Device::Current().Get<AmmoGeneratorStatics>().instance; }

// Three kinds get a fifth of the range each, and ammo gets the rest: 0.2 is a heart, 0.5 a
// molotov, 0.7 ammo. Exactly 0 also falls through to ammo.
BonusType AmmoGenerator::KindOf(float u) {
  if (u > 0 && u <= 0.2f) return BonusType::LifeHeart;
  if (u > 0.2f && u <= 0.4f) return BonusType::Smoke;
  if (u > 0.4f && u <= 0.6f) return BonusType::Molotov;
  return BonusType::Ammo;
}

const std::string& AmmoGenerator::TemplateOf(BonusType type) const {
  switch (type) {
    case BonusType::LifeHeart:
      return LifeHeartTemplate;
    case BonusType::Smoke:
      return SmokeGrenadeTemplate;
    case BonusType::Molotov:
      return MolotovGrenadeTemplate;
    case BonusType::Ammo:
      break;
  }
  return AmmoTemplate;
}

void AmmoGenerator::Awake() {
  Device::Current().Get<AmmoGeneratorStatics>().instance = this;
  view_ = GetComponent<NetworkView>();
  if (!view_) return;
  view_->RegisterRPC("CreateBonus", this, [this](int posIndex, int type, const NetMessageInfo& info) {
    if (FromMaster(info)) CreateBonus(posIndex, type);
  });
  view_->RegisterRPC("OnBoomLootBoxR", this, [this](uint8_t index, Vector3 pos, const NetMessageInfo& info) {
    if (FromMaster(info)) OnBoomLootBoxR(index, pos);
  });
  // A box broken on another device: the master client draws the loot for it.
  view_->RegisterRPC("BoomLootBoxRequestR", this, [this](Vector3 pos, const NetMessageInfo&) {
    if (view_->isMine() && Finite(pos)) OnBoomLootBox(pos);
  });
  Network::client().events.MasterClientSwitched.Subscribe(this,
                                                          [this](NetPlayer) { OnMasterClientSwitched(); });
}

void AmmoGenerator::OnDestroy() {
  auto& s = Device::Current().Get<AmmoGeneratorStatics>();
  // Cleared only if it still points here, so a generator that has since taken over stays
  // registered.
  if (s.instance == this) s.instance = nullptr;
}

bool AmmoGenerator::FromMaster(const NetMessageInfo& info) const {
  NetworkClient& c = Network::client();
  // Outside a room there is no master to compare with, so the call is accepted.
  if (!c.inRoom() || !c.room() || info.sender.actorNumber == c.room()->masterClientId) return true;
  Log::Warn("actor " + std::to_string(info.sender.actorNumber) +
            " is not the master client; its pickup is ignored");
  return false;
}

void AmmoGenerator::CollectPoints() {
  respawnPoints.clear();
  if (GameObject* container = bonusPointsContainer.get())
    CollectDescendants(container->transform(), respawnPoints);
}

void AmmoGenerator::Start() {
  // The flag is read here, so it must be set before Start runs.
  if (battleRoyale) return;
  CollectPoints();
  StartSpawning();
}

void AmmoGenerator::StartSpawning() {
  // Cancelling first prevents a second timer after a master switch and leaves a device that is not
  // master with none.
  CancelInvoke("CreateBonus");
  if (Network::inRoom() && !Network::isMasterClient()) return;
  InvokeRepeating("CreateBonus", 0, spawnPeriod, [this] { CreateBonus(); });
}

void AmmoGenerator::OnMasterClientSwitched() {
  if (battleRoyale) return;
  StartSpawning();
}

void AmmoGenerator::CreateBonus() {
  if (respawnPoints.empty() || !view_) return;
  BonusType kind = KindOf(random_.value());
  int index = random_.Range(0, static_cast<int>(respawnPoints.size()));
  // The draw ignores whether the point is taken; receivers check that, so a round may produce
  // nothing.
  view_->RPC("CreateBonus", RpcTarget::All, index, static_cast<int>(kind));
}

void AmmoGenerator::CreateBonus(int posIndex, int type) {
  // Checked before the index reaches the list and the number becomes a BonusType.
  if (posIndex < 0 || posIndex >= static_cast<int>(respawnPoints.size()) || type < 0 || type > 3) {
    Log::Warn("CreateBonus: no bonus point " + std::to_string(posIndex) + " or kind " + std::to_string(type));
    return;
  }
  GameObject* pointObject = respawnPoints[posIndex].get();
  Transform* point = pointObject ? pointObject->transform() : nullptr;
  if (!point || HoldsBonus(*point)) return;  // an uncollected bonus still waits there
  Vector3 pos = point->position();
  UpdatePointPos(pos);
  GameObject* bonus =
      ObjectTemplates::Instantiate(TemplateOf(static_cast<BonusType>(type)), pos, Quaternion::identity());
  // Being a child of the point is what makes HoldsBonus see it as taken.
  if (bonus) bonus->transform()->SetParent(point, true);
}

// The ray starts 500 above the point, so a roof catches the bonus: for a point at height 2 under a
// roof at 6, the result is 6. Without a hit the position stays as it was.
void AmmoGenerator::UpdatePointPos(Vector3& pos) const {
  RaycastHit hit;
  Vector3 from = pos + Vector3::up() * DROP_HEIGHT;
  if (Physics::Raycast(from, Vector3::down(), hit, Physics::kMaxDistance, Physics::DefaultRaycastLayers,
                       QueryTriggerInteraction::Ignore))
    pos = hit.point;
}

void AmmoGenerator::OnBoomLootBox(Vector3 lootPos) {
  if (lootItems.empty() || !view_) return;
  if (!view_->isMine()) {
    // Sent without the lift, which the owner adds once when it broadcasts.
    view_->RPC("BoomLootBoxRequestR", RpcTarget::MasterClient, lootPos);
    return;
  }
  int index = random_.Range(0, static_cast<int>(lootItems.size()));
  // The index travels as one byte, which covers at most 256 loot items.
  view_->RPC("OnBoomLootBoxR", RpcTarget::All, static_cast<uint8_t>(index),
             lootPos + Vector3::up() * LOOT_LIFT);
}

void AmmoGenerator::OnBoomLootBoxR(uint8_t index, Vector3 pos) {
  if (index >= lootItems.size() || !Finite(pos)) {
    Log::Warn("OnBoomLootBoxR: no loot item " + std::to_string(index));
    return;
  }
  const std::string& name = lootItems[index];
  GameObject* loot = ObjectPool::Spawn(name, pos, Quaternion::identity());
  if (!loot) return;
  loot->SetName(hazard_templates::WeaponIdOfLoot(name));  // the weapon id the pickup hands over
  loot->transform()->SetLocalScale(Vector3::one() * 0.1f);
  Tweens::Scale(loot, Vector3::one(), LOOT_GROW_TIME);
}

}  // namespace bf
