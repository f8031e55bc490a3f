// The waiting area of the battle royale: characters gather at the lobby points, nobody can be
// hurt, and once the room's size is reached the master client drops everyone into the map (or,
// with two at least, once the longest wait is over: a room that never fills still plays). The
// count is read again whenever someone arrives or leaves (and every moment in between), so a
// leave during the wait never stalls the start. Every device runs one; inactive in other modes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bf {

class CharacterMotor;

class BattleRoyaleLobby : public Component {
 public:
  static constexpr float START_DELAY = 0.6f;
  static constexpr float RECOUNT_PERIOD = 0.5f;
  static constexpr float MAX_WAIT = 45.0f;  // seconds from our arrival
  static constexpr int MIN_PLAYERS = 2;

  static BattleRoyaleLobby* instance();

  bool isWaiting = true;
  bool starting = false;
  // The count or the state changed (the waiting panel redraws).
  Event<> Changed;

  // Characters in the room now.
  int currentPlayers() const { return currentPlayers_; }
  // The room's size: what the room was created with (the server may have lowered the mode's).
  static int maxPlayers();

  // `arriving` is not listed yet; `leaving` is still listed.
  void Recount(CharacterMotor* arriving = nullptr, CharacterMotor* leaving = nullptr);
  // Seconds until the drop begins without a full room (0 once it may).
  float secondsLeft() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Sequence StartCRT();
  void OnBattleStarted();

  int currentPlayers_ = 0;
  float waitingSince_ = -1.0f;
  bool asked_ = false;  // the master client has called the drop
  float nextRecount_ = 0.0f;
};

}  // namespace bf
