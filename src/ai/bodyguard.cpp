/*
 * Runs a companion that follows its owner and fights what threatens the owner. On the device that
 * owns its view, LateUpdate picks or drops the enemy, starts or stops the attack and moves the
 * body, while Update lands the blows on a timer. Attack, run and idle changes and hit points
 * travel as remote calls whose handlers set the local state, or are applied directly outside a
 * room. A hit goes out to all devices, the owner's works out what is left, and UpdateHP applies
 * that on each device. Animate runs on all devices and poses the limbs from the distance moved.
 */
#include "ai/bodyguard.h"

#include <cmath>

#include "ai/bot_controller.h"
#include "ai/bot_perception.h"
#include "character/character_motor.h"
#include "content/character_model.h"
#include "content/model_kit.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"

namespace bf {

namespace {
constexpr float ARM_REST = 10.0f;   // degrees the arms hang forward
constexpr float ARM_GUARD = 70.0f;  // fists up while fighting
constexpr float ARM_PUNCH = 40.0f;
// Degrees the model is tipped over on death, 10 short of lying flat.
constexpr float DEAD_TILT = 80.0f;
constexpr float SIDE_STEP = 1.6f;  // metres to the owner's left it runs for

// A character is asked first, then a bot; a view with neither component counts as alive, and null
// as dead.
bool AliveView(const NetworkView* v) {
  if (!v) return false;
  if (auto* c = v->GetComponent<CharacterMotor>()) return c->IsAlive();
  if (auto* z = v->GetComponent<BotController>()) return z->IsAlive();
  return true;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// Outside a room, or without a view, the local device is in charge, so the same code serves
// offline play.
bool Bodyguard::IsMine() const { return !view_ || !Network::inRoom() || view_->isMine(); }

// Compares the sender of a call with the owner of the view, so another player cannot start
// animations or set hit points. Outside a room there is no sender to check and it passes.
bool Bodyguard::FromOwner(const NetMessageInfo& info) const {
  return !view_ || !Network::inRoom() || info.sender.actorNumber == view_->owner().actorNumber;
}

void Bodyguard::Awake() {
  view_ = GetComponent<NetworkView>();
  if (!characterController) characterController.Reset(GetComponent<CharacterController>());
  lastPosition_ = transform()->position();
  RegisterRemoteCalls();
}

// The names and argument lists must match the RPC calls further down; StartAttackR carries an
// index that is not used. DamageRPC and UpdateHP get the message info because they check the
// sender themselves, DamageRPC accepting any player of the room.
void Bodyguard::RegisterRemoteCalls() {
  if (!view_) return;
  view_->RegisterRPC("SyncAnimRun", this, [this](const NetMessageInfo& info) {
    if (FromOwner(info)) SyncAnimRun();
  });
  view_->RegisterRPC("SyncAnimIdle", this, [this](const NetMessageInfo& info) {
    if (FromOwner(info)) SyncAnimIdle();
  });
  view_->RegisterRPC("StartAttackR", this, [this](int /*attackIndex*/, const NetMessageInfo& info) {
    if (FromOwner(info)) StartAttackR();
  });
  view_->RegisterRPC("StopAttackR", this, [this](const NetMessageInfo& info) {
    if (FromOwner(info)) StopAttackR();
  });
  view_->RegisterRPC("DamageRPC", this, [this](float dmg, int fromWhom, const NetMessageInfo& info) {
    DamageRPC(dmg, fromWhom, info);
  });
  view_->RegisterRPC("UpdateHP", this,
                     [this](float newHP, const NetMessageInfo& info) { UpdateHP(newHP, info); });
}

void Bodyguard::Start() {
  // Only the owner's device moves the capsule; the others follow the stream.
  if (CharacterController* c = characterController.get()) c->SetEnabled(IsMine());
  running_ = false;
}

// The owner's event holds a callback to this object and would call into it after its destruction.
void Bodyguard::OnDestroy() {
  if (CharacterMotor* owner = myOwner.get()) owner->DamagedBySomeone.UnsubscribeOwner(this);
}

// Leaves the old owner before joining the new one, so calling it twice with the same owner still
// gives one subscription. Null just clears the owner. Other devices do not subscribe, since they
// choose no enemies.
void Bodyguard::SetOwner(CharacterMotor* owner) {
  if (CharacterMotor* old = myOwner.get()) old->DamagedBySomeone.UnsubscribeOwner(this);
  myOwner.Reset(owner);
  if (owner && IsMine())
    owner->DamagedBySomeone.Subscribe(
        this, [this](CharacterMotor* o, int attacker) { OnMyOwnerDamaged(o, attacker); });
}

// --- choosing an enemy -------------------------------------------------------------------------

void Bodyguard::OnMyOwnerDamaged(CharacterMotor* owner, int attackerViewId) {
  if (!owner || dead_) return;
  Vector3 ownerAt = owner->transform()->position();
  if (attackerViewId == 0) {
    // Nobody's hit: a zombie's bite. The nearest zombie by the owner did it.
    BotController* nearest = nullptr;
    // Starting at the range makes it the limit as well: of zombies at 9 and 12 metres the one at 9
    // is taken, and one at exactly 15 is not.
    float best = ENEMY_RANGE;
    for (BotController* z : BotPerception::Zombies())
      if (float d = Vector3::Distance(z->transform()->position(), ownerAt); d < best) best = d, nearest = z;
    if (nearest) myEnemy.Reset(nearest->GetComponent<NetworkView>());
    return;
  }
  NetworkView* attacker = Network::GetView(attackerViewId);
  // Leaves out damage the owner did to itself and damage from this bodyguard.
  if (!attacker || attacker->gameObject() == owner->gameObject() || attacker->gameObject() == gameObject())
    return;
  if (Vector3::Distance(attacker->transform()->position(), ownerAt) >= ENEMY_RANGE) return;
  // The latest attacker replaces the present enemy, even in the middle of a fight.
  myEnemy.Reset(attacker);
}

void Bodyguard::DropLostEnemy() {
  if (myEnemy && !AliveView(myEnemy.get())) myEnemy.Reset();
}

// Zombies shuffling up to the owner are fought before they bite.
void Bodyguard::LookOut() {
  // Scans when there is no enemy and at most every half second, as each scan goes through all
  // zombies. An attacker reported by OnMyOwnerDamaged does not wait for this timer.
  if (myEnemy || Time::time() < nextLookout_) return;
  nextLookout_ = Time::time() + LOOKOUT_PERIOD;
  CharacterMotor* owner = myOwner.get();
  if (!owner) return;
  Vector3 ownerAt = owner->transform()->position();
  BotController* nearest = nullptr;
  float best = ZOMBIE_RANGE;
  for (BotController* z : BotPerception::Zombies())
    if (float d = Vector3::Distance(z->transform()->position(), ownerAt); d < best) best = d, nearest = z;
  if (nearest) myEnemy.Reset(nearest->GetComponent<NetworkView>());
}

// Falls back to its own position when the enemy is gone, so callers should test myEnemy first.
Vector3 Bodyguard::EnemyPosition() const {
  NetworkView* enemy = myEnemy.get();
  return enemy ? enemy->transform()->position() : transform()->position();
}

// --- every frame ---------------------------------------------------------------------------------

void Bodyguard::Update() {
  // The enemy may have moved since LateUpdate started the attack, so DamageTarget measures the
  // distance again. The next blow is timed from now, not from the last due time, so a long frame
  // gives one blow and no burst.
  if (IsMine() && !dead_ && isAttacking && Time::time() >= nextBlow_) {
    nextBlow_ = Time::time() + attackPeriod;
    DamageTarget();
  }
  Animate();
}

// The order matters: dropping a dead enemy first lets LookOut find another in the same frame, and
// CheckAttack then works on that choice. Following the owner is what is left when Engage has no
// fight to run.
void Bodyguard::LateUpdate() {
  if (!IsMine() || dead_) return;
  DropLostEnemy();
  LookOut();
  CheckAttack();
  if (!Engage()) KeepDistToOwner();
}

// Switches just on a change, so no call is sent while the state holds. An enemy that is gone also
// ends the attack, which covers the one Engage lets go at the end of a frame.
void Bodyguard::CheckAttack() {
  if (!myEnemy || hp <= 0) {
    if (isAttacking) StopAttack();
    return;
  }
  float d = Vector3::Distance(EnemyPosition(), transform()->position());
  if (d < attackDist && !isAttacking) StartAttack();
  if (d >= attackDist && isAttacking) StopAttack();
}

// An enemy close to the owner: runs up to it and squares up; true while it does.
bool Bodyguard::Engage() {
  CharacterMotor* owner = myOwner.get();
  if (!myEnemy || !owner || hp <= 0) return false;
  Vector3 enemyAt = EnemyPosition();
  // Measured from the owner and not from the bodyguard, so a chase cannot draw it far away.
  if (Vector3::Distance(enemyAt, owner->transform()->position()) > LEASH) {
    myEnemy.Reset();  // it ran off: back to the owner
    return false;
  }
  // It closes in to 80% of its reach, 1.28 m for a reach of 1.6 m, though punching starts at 1.6
  // m. The margin keeps small steps of the enemy from breaking off the attack.
  if (Vector3::Distance(enemyAt, transform()->position()) > attackDist * 0.8f) {
    RunTo(enemyAt);
  } else {
    Face(enemyAt);
    if (isChasingOwner) Send("SyncAnimIdle");
    isChasingOwner = false;
  }
  return true;
}

void Bodyguard::KeepDistToOwner() {
  CharacterMotor* owner = myOwner.get();
  if (hp <= 0 || !owner) return;
  Vector3 ownerAt = owner->transform()->position();
  // Within this ring it stands still, and turns idle once a second has passed since the last run
  // step. The delay keeps the animation from flickering while the owner moves in and out of the
  // ring.
  if (Vector3::Distance(ownerAt, transform()->position()) < minDistToOwner) {
    if (isChasingOwner && Time::time() - lastChTime1 > IDLE_AFTER) {
      Send("SyncAnimIdle");
      isChasingOwner = false;
    }
    return;
  }
  // It makes for the owner's left side, out of the line the owner looks and shoots along.
  Transform* t = owner->transform();
  // With the defaults the target point lies 1.6 m from the owner, inside the 2.1 m ring, so it
  // stops before reaching it.
  RunTo(ownerAt - Flat(t->right()).normalized() * SIDE_STEP);
}

// Moves one frame's worth toward the point, ignoring height. The run call goes out on the first
// step alone; isChasingOwner remembers that, also when the target is an enemy.
void Bodyguard::RunTo(Vector3 point) {
  Face(point);
  Vector3 dir = Flat(point - transform()->position()).normalized();
  if (CharacterController* c = characterController.get(); c && c->enabled()) c->SimpleMove(dir * speed);
  if (!isChasingOwner) Send("SyncAnimRun");
  lastChTime1 = Time::time();
  isChasingOwner = true;
}

void Bodyguard::Face(Vector3 point) {
  Vector3 flat = Flat(point - transform()->position());
  // Closer than 1 cm (0.01 squared is 1e-4) there is no usable direction, so the old rotation
  // stays.
  if (flat.sqrMagnitude() > 1e-4f) transform()->SetRotation(Quaternion::LookRotation(flat));
}

// Takes one of the two animation names; outside a room anything other than SyncAnimRun is treated
// as idle.
void Bodyguard::Send(const char* rpc) {
  if (view_ && Network::inRoom())
    view_->RPC(rpc, RpcTarget::All);
  else if (std::string_view(rpc) == "SyncAnimRun")
    SyncAnimRun();
  else
    SyncAnimIdle();
}

// --- attacking -----------------------------------------------------------------------------------

void Bodyguard::StartAttack() {
  // With a period of 0.8 s the first blow comes after 0.4 s and the next ones 0.8 s apart.
  nextBlow_ = Time::time() + attackPeriod * 0.5f;  // the first punch lands half-way through
  if (view_ && Network::inRoom())
    view_->RPC("StartAttackR", RpcTarget::All, 0);
  else
    StartAttackR();
}

void Bodyguard::StopAttack() {
  if (view_ && Network::inRoom())
    view_->RPC("StopAttackR", RpcTarget::All);
  else
    StopAttackR();
}

void Bodyguard::StartAttackR() { isAttacking = true; }

void Bodyguard::StopAttackR() { isAttacking = false; }

void Bodyguard::DamageTarget() {
  NetworkView* enemy = myEnemy.get();
  if (!enemy || !IsMine()) return;
  if (Vector3::Distance(enemy->transform()->position(), transform()->position()) > attackDist) return;
  // The bodyguard's blows are credited to nobody.
  if (auto* receiver = enemy->GetComponent<IDamageReciver>()) receiver->Damage(damagePerAttack, 0);
}

// --- being damaged -------------------------------------------------------------------------------

void Bodyguard::ApplyDamage(float val, int fromWhom) {
  if (!std::isfinite(val) || val <= 0 || dead_) return;
  if (view_ && Network::inRoom())
    view_->RPC("DamageRPC", RpcTarget::All, val, fromWhom);
  else
    DamageRPC(val, fromWhom, NetMessageInfo{});
}

// Reaches all devices, but the one in charge alone does the sum and sends out the result, so the
// hit points have one source. The value is checked again because it came over the network.
void Bodyguard::DamageRPC(float dmg, int fromWhom, const NetMessageInfo& info) {
  if (!IsMine() || hp <= 0) return;
  if (!std::isfinite(dmg) || dmg < 0) {
    Log::Warn("bodyguard damage " + std::to_string(dmg) + " from actor " +
              std::to_string(info.sender.actorNumber) + " refused");
    return;
  }
  // The sender is the one the service stamped: a player of this room, or the hit is dropped.
  // Who struck does not matter: hits on a bodyguard earn nobody anything.
  (void)fromWhom;
  if (const NetRoom* room = Network::inRoom() ? Network::room() : nullptr;
      room && !room->players.count(info.sender.actorNumber)) {
    Log::Warn("bodyguard hit from actor " + std::to_string(info.sender.actorNumber) +
              ", not in the room, dropped");
    return;
  }
  // Stops at zero: 5 points left and a hit of 10 give 0, which UpdateHP takes as death.
  float newHP = std::max(0.0f, hp - dmg);
  if (view_ && Network::inRoom())
    view_->RPC("UpdateHP", RpcTarget::All, newHP);
  else
    UpdateHP(newHP, NetMessageInfo{});
}

// Accepts falling values alone, so a repeated or late message changes nothing: after 80, a 90 is
// ignored. Once dead_ is set the death steps below cannot run twice.
void Bodyguard::UpdateHP(float newHP, const NetMessageInfo& info) {
  // The owner says how much is left, and a bodyguard is never healed.
  if (!FromOwner(info) || dead_ || !std::isfinite(newHP) || !(newHP < hp)) return;
  hp = newHP;
  if (hp > 0) return;
  dead_ = true;
  isAttacking = false;
  running_ = false;
  if (CharacterController* c = characterController.get()) c->SetEnabled(false);
  if (GameObject* model = content::FindDeep(*gameObject(), content::character_parts::MODEL))
    model->transform()->SetLocalEulerAngles({-DEAD_TILT, 0, 0});
  // The body lies there for DESTROY_DELAY seconds on all devices; the one in charge then removes
  // it, through the network when in a room.
  if (IsMine()) Invoke("DestroySelf", DESTROY_DELAY, [this] { DestroySelf(); });
}

void Bodyguard::DestroySelf() {
  if (Network::inRoom())
    Network::Destroy(gameObject());
  else
    Device::Current().world().Destroy(gameObject());
}

// --- looks ---------------------------------------------------------------------------------------

void Bodyguard::Animate() {
  float dt = Time::deltaTime();
  Vector3 moved = Flat(transform()->position() - lastPosition_);
  lastPosition_ = transform()->position();
  if (dead_) return;
  float pace = dt > 0 ? moved.magnitude() / dt : 0.0f;
  limbs_.Step(dt, pace, isAttacking);
  limbs_.PoseLegs(*gameObject(), running_ ? pace : 0.0f, speed);
  limbs_.PoseArms(*gameObject(), isAttacking ? ARM_GUARD : ARM_REST, ARM_PUNCH, isAttacking, true);
}

}  // namespace bf
