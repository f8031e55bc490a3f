// The networked melee enemy that hunts players (the zombies of zombie survival): on the device
// that owns it (the master client) it picks the nearest living player every few seconds, walks
// to it on the navigation mesh, attacks in reach and dies when its hit points run out. Other
// devices follow its attack states and hit points by remote calls, and its position by the
// transform stream. Hits from other devices go to the owner, who alone changes hit points.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "weapons/damage_interfaces.h"

namespace bf {

class CharacterMotor;
class NavMeshAgent;
class NetworkView;
struct NetMessageInfo;

class BotController : public Component, public IDestroyable, public IDamageReciver {
 public:
  static constexpr const char* UPDATE_TARGET = "UpdateTarget";

  // Every bot of this device, alive or falling, in the order they came.
  static const std::vector<BotController*>& All();

  float damagePerAttack = 15.0f;
  float attackDist = 1.7f;
  float hp = 100.0f;
  bool isAttacking = false;
  int attackTypesCount = 1;
  float UpdateTargetPeriod = 2.0f;
  float destroyingDuration = 2.5f;
  // Seconds between the blows of an attack (the attack animation's hit event).
  float attackPeriod = 1.1f;
  // Where shots at it aim, above its feet.
  float chestHeight = 1.2f;
  Ref<CharacterMotor> targetPlayer;
  Ref<NavMeshAgent> agent;

  // IDestroyable / IDamageReciver
  void ApplyDamage(float val, int fromWhom) override;
  void ApplyHeal(float) override {}
  void Damage(float dmg, int fromWhom) override { ApplyDamage(dmg, fromWhom); }
  void Heal(float) override {}

  bool IsAlive() const { return hp > 0; }
  bool IsMine() const;
  virtual void UpdateTarget();
  void CheckAttack();
  void StartAttack();
  void StopAttack();
  // The blow of an attack: hurts the target when it is still in reach (owner only).
  void DamageTarget();
  void OnMasterClientSwitched();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  NetworkView* view() const { return view_; }
  // The death pose and sound, on every device.
  virtual void OnDie();

 private:
  void UpdateHP(float newHP, const NetMessageInfo& info);
  bool FromOwner(const NetMessageInfo& info) const;
  void StartAttackR();
  void StopAttackR();
  void StartTargetSearch();
  NetworkView* view_ = nullptr;
  float nextBlow_ = 0.0f;
  bool dead_ = false;
};

}  // namespace bf
