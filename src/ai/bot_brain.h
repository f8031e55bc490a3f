// A computer player's mind, on its own device: it finds the device's character and the match
// controls, looks for enemies in its line of sight, chooses what to do (fight, chase the last
// sighting, fetch a heart or ammunition, roam the map), and plays it through the controls with
// a person's reaction delay, turning speed and unsteady aim. Dead, it asks to respawn after a
// moment; between matches it plays again.
#pragma once

#include <optional>

#include "ai/bot_aim.h"
#include "ai/bot_controls.h"
#include "ai/bot_navigator.h"
#include "ai/bot_objective.h"
#include "ai/bot_perception.h"
#include "ai/bot_skill.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;

enum class BotState { Idle, Roam, GoTo, Fight, Chase, FetchHeart, FetchAmmo, Objective, Dead, Paused };
const char* BotStateName(BotState state);

class BotBrain : public Component {
 public:
  static constexpr float PERCEIVE_PERIOD = 0.15f;  // seconds between looks around
  static constexpr float CHASE_SECONDS = 4.0f;     // follows a lost enemy's trail this long
  static constexpr float ATTACKED_SECONDS = 2.0f;  // turns to whoever hurt it this long
  static constexpr float RESPAWN_WAIT = 3.0f;      // the killer window's countdown
  static constexpr float RELOAD_TAP_PERIOD = 1.5f;
  // Cars faster than this coming to pass within DODGE_MISS of us in DODGE_LOOKAHEAD seconds
  // make us step aside.
  static constexpr float DODGE_MIN_SPEED = 4.0f;
  static constexpr float DODGE_LOOKAHEAD = 1.5f;
  static constexpr float DODGE_MISS = 2.5f;
  static constexpr float LOOT_PATIENCE = 8.0f;  // seconds on one crate before it gives up crates
  static constexpr float LOOT_BREAK = 40.0f;    // ... for this long

  BotBrain() : BotBrain(BotSkill{}) {}
  explicit BotBrain(const BotSkill& skill) : skill(skill), aim_(skill) {}

  BotSkill skill;
  // Walked to instead of roaming (and of fetching pickups) while set; fights still come first.
  std::optional<Vector3> orderedDestination;
  // Off: stands still and looks on (tests).
  bool fightBack = true;

  BotState state() const { return state_; }
  const std::optional<BotSighting>& sighting() const { return sighting_; }
  const BotAim& aim() const { return aim_; }
  const BotNavigator& navigator() const { return nav_; }
  const BotControls& controls() const { return controls_; }
  // What the mode asks of it now (capture the flag, battle royale).
  const BotObjective& objective() const { return objective_; }
  int reloadTaps() const { return reloadTaps_; }
  int respawnRequests() const { return respawnRequests_; }
  int grenadeThrows() const { return grenadeThrows_; }
  // When the current target was first seen, or -1.
  float acquiredAt() const { return acquiredAt_; }

  void Update() override;
  void OnDisable() override;

 private:
  struct View {
    Vector3 eye, direction;
  };
  void Adopt(CharacterMotor& me);
  View CurrentView(const CharacterMotor& me) const;
  void Perceive(CharacterMotor& me, const View& view, float now);
  void HearZombies(const CharacterMotor& me, float now);
  void Decide(CharacterMotor& me, float now);
  void Act(CharacterMotor& me, const View& view, float now, float dt);
  Vector3 MoveDirection(CharacterMotor& me, float now);
  static Vector3 DodgeCars(Vector3 at);
  Vector3 FightMove(CharacterMotor& me, float now);
  std::optional<LookAngles> DesiredLook(const CharacterMotor& me, const View& view, Vector3 walk, float now);
  void Steer(const View& view, std::optional<LookAngles> desired, bool fire, float dt);
  bool WantsFire(const View& view, float now);
  // Where it shoots this frame: the enemy it fights, or a crate it breaks.
  std::optional<Vector3> FirePoint() const;
  bool Shooting() const { return state_ == BotState::Fight || state_ == BotState::Objective; }
  void PullTrigger(bool fire, float now);
  void MaybeThrowGrenade(CharacterMotor& me, float now);
  void PlanNextGrenade(float now);
  void TendWeapon(CharacterMotor& me, float now);
  void SetGoal(const CharacterMotor& me, Vector3 to, float now);
  bool FetchGoal(const CharacterMotor& me, const char* tag, Vector3& at) const;
  Vector3 RoamGoal(const CharacterMotor& me);
  void WhileDead(CharacterMotor& me, float now);
  void WhilePaused(float now);
  void Rest(BotState state);

  BotState state_ = BotState::Idle;
  Ref<CharacterMotor> me_;
  BotAim aim_;
  BotControls controls_;
  BotNavigator nav_;
  BotObjective objective_;
  bool guardian_ = false;  // stays by our flag in capture the flag
  float lootSince_ = -1.0f, noLootUntil_ = -1.0f;
  std::optional<BotSighting> sighting_;
  Ref<Component> target_;  // the character or zombie it fights
  float acquiredAt_ = -1.0f;
  float nextPerceive_ = 0.0f;
  Vector3 lastSeenAt_;
  float lastSeenTime_ = -100.0f;
  Vector3 attackerAt_;
  float attackedTime_ = -100.0f;
  Vector2 commanded_;  // the look offset the finger is dragging to
  float strafeSign_ = 1.0f, nextStrafeFlip_ = 0.0f;
  bool wasPressed_ = false;
  float pressedAt_ = 0.0f, tapGap_ = 0.0f;
  bool burstOn_ = true;
  float burstSwitch_ = 0.0f;
  float lastReloadTap_ = -100.0f;
  int reloadTaps_ = 0;
  float nextGrenade_ = 0.0f;
  int grenadeThrows_ = 0;
  float deadSince_ = -1.0f, respawnAfter_ = RESPAWN_WAIT, lastRespawnAsk_ = -100.0f;
  int respawnRequests_ = 0, continueTaps_ = 0;
  float pausedSince_ = -1.0f, playAgainAfter_ = 5.0f;
  bool playedAgain_ = false;
};

}  // namespace bf
