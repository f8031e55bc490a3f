/*
 * Runs a zombie that hunts the nearest player, strikes within reach and dies when its hit points
 * run out. The owner's device decides: it searches for targets, moves the agent, times the blows
 * and subtracts damage. In a room the results go out as RPCs, and the handlers for attacks and hit
 * points drop those not sent by the owner. Outside a room the same handlers are called directly.
 * isAttacking and dead_ are set in these handlers, so all devices follow the same path, and a
 * change of master client moves the search and the agent to the new master.
 */
#include "ai/bot_controller.h"

#include <algorithm>

#include "character/character_motor.h"
#include "character/player_health.h"
#include "match/game_controller.h"
#include "match/zombie_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/capsule_collider.h"

namespace bf {

namespace {
struct BotControllerStatics {
  std::vector<BotController*> all;
};
std::vector<BotController*>& Registry() { return Device::Current().Get<BotControllerStatics>().all; }
}  // namespace

const std::vector<BotController*>& BotController::All() { return Registry(); }

bool BotController::IsMine() const { return !view_ || view_->isMine(); }

bool BotController::FromOwner(const NetMessageInfo& info) const {
  // Without a view or a room there is no sender to check, which lets ApplyDamage pass an empty
  // NetMessageInfo offline.
  return !view_ || !Network::inRoom() || info.sender.actorNumber == view_->owner().actorNumber;
}

void BotController::Awake() {
  view_ = GetComponent<NetworkView>();
  if (!agent) agent.Reset(GetComponent<NavMeshAgent>());
  // Balanced in OnDestroy, so a killed zombie still counts, and stays in All(), until its object
  // is destroyed.
  ++ZombieManager::Statics().liveZombies;
  Registry().push_back(this);
  if (!view_) return;
  view_->RegisterRPC("UpdateTargetR", this, [](const NetMessageInfo&) {});
  view_->RegisterRPC("StartAttackR", this, [this](int /*attackIndex*/, const NetMessageInfo& info) {
    if (FromOwner(info)) StartAttackR();
  });
  view_->RegisterRPC("StopAttackR", this, [this](const NetMessageInfo& info) {
    if (FromOwner(info)) StopAttackR();
  });
  view_->RegisterRPC("UpdateHP", this,
                     [this](float newHP, const NetMessageInfo& info) { UpdateHP(newHP, info); });
  // Hits seen on other devices: the owner alone takes them off.
  view_->RegisterRPC("BotDamageR", this, [this](float dmg, int fromWhom, const NetMessageInfo&) {
    if (IsMine()) ApplyDamage(dmg, fromWhom);
  });
  Network::client().events.MasterClientSwitched.Subscribe(this,
                                                          [this](NetPlayer) { OnMasterClientSwitched(); });
}

void BotController::OnDestroy() {
  --ZombieManager::Statics().liveZombies;
  std::erase(Registry(), this);
}

void BotController::Start() {
  // The agent walks on the owner's device only.
  if (NavMeshAgent* a = agent.get(); a && !IsMine()) a->SetEnabled(false);
  if (IsMine()) StartTargetSearch();
}

void BotController::StartTargetSearch() {
  // Start and a master switch can both lead here; cancelling first keeps two search timers from
  // running side by side.
  CancelInvoke(UPDATE_TARGET);
  InvokeRepeating(UPDATE_TARGET, 0.0f, UpdateTargetPeriod, [this] { UpdateTarget(); });
}

void BotController::UpdateTarget() {
  GameController* gc = GameController::instance();
  if (!gc || !gc->OurPlayer || dead_) return;
  Vector3 here = transform()->position();
  CharacterMotor* best = gc->OurPlayer;
  // Squared distances order the same way as real ones and save the square root. On a tie the
  // earlier candidate stays.
  float bestDistance = (best->transform()->position() - here).sqrMagnitude();
  for (CharacterMotor* p : gc->Players) {
    if (!p || p == best || !p->IsAlive()) continue;
    float d = (p->transform()->position() - here).sqrMagnitude();
    if (d < bestDistance) best = p, bestDistance = d;
  }
  targetPlayer.Reset(best);
  if (view_ && Network::inRoom()) view_->RPC("UpdateTargetR", RpcTarget::All);
  // The destination is a snapshot, so the zombie heads for where the player stood at the last
  // search until the next one.
  if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->SetDestination(best->transform()->position());
}

void BotController::Update() {
  if (!IsMine() || dead_) return;
  CheckAttack();
  if (isAttacking && Time::time() >= nextBlow_) {
    // With an attackPeriod of 2, an attack begun at 10 s strikes at 11, 13 and 15 s, since
    // StartAttack sets the first blow half a period ahead.
    nextBlow_ = Time::time() + attackPeriod;
    DamageTarget();
  }
}

void BotController::CheckAttack() {
  CharacterMotor* target = targetPlayer.get();
  if (!target || hp <= 0) return;
  float distance = Vector3::Distance(target->transform()->position(), transform()->position());
  // The two tests cannot both hold, and isAttacking keeps each from firing again once its change
  // has taken effect.
  if (distance < attackDist && !isAttacking) StartAttack();
  if (distance >= attackDist && isAttacking) StopAttack();
}

void BotController::StartAttack() {
  if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->Stop();
  // The upper bound is exclusive and max keeps the range from being empty. Three attack types send
  // 1 to 3; a count of 0 sends 1.
  int variant = Random::Range(0, std::max(1, attackTypesCount));
  nextBlow_ = Time::time() + attackPeriod * 0.5f;  // the swing lands half-way through
  if (view_ && Network::inRoom())
    view_->RPC("StartAttackR", RpcTarget::All, variant + 1);
  else
    StartAttackR();
}

void BotController::StopAttack() {
  if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->Resume();
  if (view_ && Network::inRoom())
    view_->RPC("StopAttackR", RpcTarget::All);
  else
    StopAttackR();
}

void BotController::StartAttackR() { isAttacking = true; }

void BotController::StopAttackR() { isAttacking = false; }

void BotController::DamageTarget() {
  CharacterMotor* target = targetPlayer.get();
  if (!target || !IsMine() || !target->IsAlive()) return;
  // Checked again at the blow, because in a room isAttacking changes only when the RPC's handler
  // runs.
  if (Vector3::Distance(target->transform()->position(), transform()->position()) > attackDist) return;
  // Bots' blows are credited to nobody.
  if (PlayerHealth* health = target->health()) health->ApplyDamage(damagePerAttack, 0);
}

void BotController::ApplyDamage(float val, int fromWhom) {
  // Written as !(val > 0) so that NaN is refused along with zero and negative damage.
  if (hp <= 0 || !(val > 0)) return;
  if (!IsMine()) {
    if (view_) view_->RPC("BotDamageR", RpcTarget::MasterClient, val, fromWhom);
    return;
  }
  // Overkill stops at zero: 30 hit points less 50 damage sends 0.
  float newHP = std::max(0.0f, hp - val);
  if (view_ && Network::inRoom())
    view_->RPC("UpdateHP", RpcTarget::All, newHP);
  else
    UpdateHP(newHP, NetMessageInfo{});
}

void BotController::UpdateHP(float newHP, const NetMessageInfo& info) {
  // Only the owner says how much is left, and hit points never rise.
  if (!FromOwner(info)) return;
  // Drops late or repeated messages: at 40 hit points, a 60 or another 40 changes nothing. dead_
  // makes the death steps below run once.
  if (dead_ || !(newHP < hp)) return;
  hp = newHP;
  if (hp > 0) return;
  dead_ = true;
  isAttacking = false;
  OnDie();
  if (ZombieManager* zm = ZombieManager::instance()) zm->OnZombieKilled();
  if (IsMine()) {
    // The Ref lets the delayed call find out that the object is already gone, where a plain
    // pointer would dangle.
    Ref<GameObject> self(gameObject());
    Invoke("DestroySelf", destroyingDuration, [self] {
      if (GameObject* go = self.get()) Network::inRoom() ? Network::Destroy(go) : go->world()->Destroy(go);
    });
  }
}

void BotController::OnDie() {
  CancelInvoke(UPDATE_TARGET);
  if (NavMeshAgent* a = agent.get(); a && a->enabled()) a->Stop();
  // The body stays for destroyingDuration, but its capsule no longer collides.
  if (auto* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
}

void BotController::OnMasterClientSwitched() {
  // Cancelled on all devices first, so a device that is not the new master stops searching. A dead
  // zombie gets neither its agent nor its search back.
  CancelInvoke(UPDATE_TARGET);
  bool master = Network::isMasterClient();
  if (NavMeshAgent* a = agent.get()) a->SetEnabled(master && !dead_);
  if (master && !dead_) StartTargetSearch();
}

}  // namespace bf
