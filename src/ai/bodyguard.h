// A bought companion called to its owner's side: on the owner's device it runs after the owner
// when more than a couple of metres away, takes on whoever hurts the owner nearby (and zombies
// that come close), punches in reach and dies when its hit points run out. Other devices see
// it move by the transform stream and follow its run, idle, attack and hit points by remote
// calls; its owner alone changes the hit points, from hits any device reports.
#pragma once

#include "ai/limb_swing.h"
#include "character/companion.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class CharacterController;
class CharacterMotor;
class NetworkView;
struct NetMessageInfo;

class Bodyguard : public Component, public IDestroyable, public IDamageReciver, public ICompanion {
 public:
  static constexpr float ENEMY_RANGE = 15.0f;    // an attacker farther from the owner is left alone
  static constexpr float LEASH = 15.0f;          // it leaves the owner this far for a fight
  static constexpr float LOOKOUT_PERIOD = 0.5f;  // seconds between looks for zombies near the owner
  static constexpr float ZOMBIE_RANGE = 10.0f;   // zombies this close to the owner are fought unasked
  static constexpr float DESTROY_DELAY = 3.0f;   // after death
  static constexpr float IDLE_AFTER = 1.0f;      // seconds near the owner before it stands idle

  Ref<NetworkView> myEnemy;
  Ref<CharacterMotor> myOwner;
  float hp = 100.0f;
  float damagePerAttack = 10.0f;
  float attackDist = 1.6f;
  bool isAttacking = false;
  float minDistToOwner = 2.1f;
  float speed = 8.0f;
  Ref<CharacterController> characterController;
  float lastChTime1 = 0.0f;
  bool isChasingOwner = false;
  // Seconds between blows while attacking (the attack's hit event).
  float attackPeriod = 0.8f;

  // IDestroyable / IDamageReciver
  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float) override {}
  void Damage(float dmg, int fromWhom) override { ApplyDamage(dmg, fromWhom); }
  void Heal(float) override {}
  // ICompanion
  void SetOwner(CharacterMotor* owner) override;

  bool IsAlive() const { return hp > 0; }
  bool IsMine() const;
  void CheckAttack();
  void StartAttack();
  void StopAttack();
  // The blow of an attack: hurts the enemy when it is still in reach (owner's device).
  void DamageTarget();
  void DestroySelf();
  // The owner was hurt by the view `attackerViewId` (0: nobody's, a zombie's bite).
  void OnMyOwnerDamaged(CharacterMotor* owner, int attackerViewId);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void RegisterRemoteCalls();
  bool FromOwner(const NetMessageInfo& info) const;
  void DamageRPC(float dmg, int fromWhom, const NetMessageInfo& info);
  void UpdateHP(float newHP, const NetMessageInfo& info);
  void Send(const char* rpc);
  void StartAttackR();
  void StopAttackR();
  void SyncAnimRun() { running_ = true; }
  void SyncAnimIdle() { running_ = false; }
  void DropLostEnemy();
  void LookOut();
  bool Engage();
  void KeepDistToOwner();
  void RunTo(Vector3 point);
  void Face(Vector3 point);
  void Animate();
  Vector3 EnemyPosition() const;

  NetworkView* view_ = nullptr;
  LimbSwing limbs_;
  Vector3 lastPosition_;
  float nextLookout_ = 0.0f, nextBlow_ = 0.0f;
  bool running_ = false, dead_ = false;
};

}  // namespace bf
