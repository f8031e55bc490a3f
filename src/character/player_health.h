// The character's hit points, death and respawn. A hit is found on the attacker's device and
// sent to every device; only the owner's device lowers the hit points and tells everyone the
// new value, and every device plays the death when it hears 0. Also the match counters the
// owner sends to the others and the kill line written into the chat.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/net/net_types.h"

namespace bf {

class CharacterMotor;
class NetworkView;
class PlayerWeaponManager;

class PlayerHealth : public Component {
 public:
  static constexpr float RESPAWN_HEAL_DELAY = 0.5f;

  // On the device that found the hit: the mode, seat and team checks, then "DamageRPC".
  void ApplyDamage(float val, int fromWhom);
  // On the owner's device: raises the hit points and tells everyone.
  void ApplyHeal(float val);
  // On the owner's device: starts the respawn on every device.
  void Respawn();
  // Sends kills, assists, deaths and score to the other devices ("SynsPropsR").
  void SynsProps();
  // The death effect, at most once per life: body hidden, effect and clip played.
  void PlayKillFX();
  bool killFXPlayed() const { return killFXPlayed_; }
  // True from the death sequence until the respawn.
  bool isDead() const { return dead_; }
  // Our character went below the map's fall limit (and has not been back above it since).
  bool fellOffTheMap() const { return fallReported_; }

  // "<killer>  killed  <victim>", each name bold in its colour.
  static std::string FragMessage(const std::string& killer, Color killerColor, const std::string& victim,
                                 Color victimColor);

  void Awake() override;
  void Update() override;

 private:
  bool DamageRefused(int fromWhom) const;
  void CheckFallenOffTheMap();
  void DamageRPC(float dmg, int fromWhom, const NetMessageInfo& info);
  void UpdateHP(float newHP);
  void RespawnRPC();
  void WriteChatFragMsgR(int killerViewId, int targetViewId);
  void SynsPropsR(int killsCount, int assistsCount, int deathsCount, int score);
  void OnDie();
  void PointKillerCamera();
  void EnableBody(bool enable);
  void HealFully();
  Sequence RespawnCRT();
  PlayerWeaponManager* weapons() const;

  CharacterMotor* motor_ = nullptr;
  NetworkView* view_ = nullptr;
  bool killFXPlayed_ = false;
  bool dead_ = false;
  bool fallReported_ = false;
};

}  // namespace bf
