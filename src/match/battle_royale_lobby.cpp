/*
 * Counts the characters gathered for a battle royale and asks for the drop when the room is full
 * or the wait is over. Join and leave events and a periodic check in Update all feed Recount,
 * which decides whether to launch StartCRT. After a short delay that sequence calls the game
 * controller, and the BattleRoyaleStarted event finally ends the waiting on this device. Awake
 * claims the instance only in battle royale modes, and Start removes an object that does not hold
 * it.
 */
#include "match/battle_royale_lobby.h"

#include <algorithm>
#include <set>

#include "character/character_seams.h"
#include "match/game_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/network.h"

namespace bf {

namespace {
struct LobbyStatics {
  BattleRoyaleLobby* instance = nullptr;
};
LobbyStatics& Statics() { return Device::Current().Get<LobbyStatics>(); }
bool IsBattleRoyale(GameMode m) { return m == GameMode::BattleRoyalePvP || m == GameMode::BattleRoyaleTeams; }
}  // namespace

BattleRoyaleLobby* BattleRoyaleLobby::instance() { return Statics().instance; }

int BattleRoyaleLobby::maxPlayers() {
  if (const NetRoom* room = Network::room(); room && room->maxPlayers > 0) return room->maxPlayers;
  return MultiplayerController::MaxPlayersCountPerMode(GameController::gameType());
}

void BattleRoyaleLobby::Awake() {
  if (!IsBattleRoyale(GameController::gameType())) return;
  Statics().instance = this;
  // Looks the lobby up on each call instead of capturing `this`, so the answer is simply false
  // when there is no instance.
  CharacterSeams::Current().battleRoyaleLobbyWaiting = [] {
    BattleRoyaleLobby* lobby = BattleRoyaleLobby::instance();
    return lobby && lobby->isWaiting;
  };
}

void BattleRoyaleLobby::Start() {
  if (Statics().instance != this) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  // Raised before the newcomer is listed, and before the leaver is struck off.
  GameController::PlayerJoined().Subscribe(this, [this](CharacterMotor* c) { Recount(c, nullptr); });
  GameController::PlayerDisconnected().Subscribe(this, [this](CharacterMotor* c) { Recount(nullptr, c); });
  GameController::BattleRoyaleStarted().Subscribe(this, [this] { OnBattleStarted(); });
}

void BattleRoyaleLobby::OnDestroy() {
  GameController::PlayerJoined().UnsubscribeOwner(this);
  GameController::PlayerDisconnected().UnsubscribeOwner(this);
  GameController::BattleRoyaleStarted().UnsubscribeOwner(this);
  // A lobby that never became the instance, or was replaced, must not clear the other one's hook.
  if (Statics().instance != this) return;
  Statics().instance = nullptr;
  CharacterSeams::Current().battleRoyaleLobbyWaiting = nullptr;
}

float BattleRoyaleLobby::secondsLeft() const {
  // Until our character exists the full wait is reported; 10 seconds after its arrival 35 are
  // left, and from 45 on the result stays 0.
  if (waitingSince_ < 0) return MAX_WAIT;
  return std::max(0.0f, MAX_WAIT - (Time::time() - waitingSince_));
}

void BattleRoyaleLobby::Update() {
  GameController* gc = GameController::instance();
  if (waitingSince_ < 0 && gc && gc->OurPlayer) waitingSince_ = Time::time();
  if (!isWaiting || Time::time() < nextRecount_) return;
  nextRecount_ = Time::time() + RECOUNT_PERIOD;
  Recount();
}

void BattleRoyaleLobby::Recount(CharacterMotor* arriving, CharacterMotor* leaving) {
  GameController* gc = GameController::instance();
  // A set, so an arriving character that is already listed is not counted twice.
  std::set<CharacterMotor*> present;
  if (gc)
    for (CharacterMotor* c : gc->UniquePlayers()) present.insert(c);
  if (arriving) present.insert(arriving);
  if (leaving) present.erase(leaving);
  int count = static_cast<int>(present.size());
  if (count != currentPlayers_) {
    currentPlayers_ = count;
    Changed.Invoke();
  }
  bool full = count >= maxPlayers();
  bool waitedEnough = waitingSince_ >= 0 && secondsLeft() <= 0 && count >= MIN_PLAYERS;
  if (!isWaiting || starting || asked_ || !(full || waitedEnough)) return;
  // Raised before the sequence runs, so recounts during the delay cannot launch a second one.
  starting = true;
  Changed.Invoke();
  StartSequence(StartCRT());
}

Sequence BattleRoyaleLobby::StartCRT() {
  Log::Info("battle royale: " + std::to_string(currentPlayers_) + " of " + std::to_string(maxPlayers()) +
            " are here, the drop begins");
  co_await WaitSeconds{START_DELAY};
  starting = false;
  // Only the master client's call does anything; the others wait for its word.
  GameController* gc = GameController::instance();
  // The battle may have begun during the delay, in which case OnBattleStarted has already cleared
  // isWaiting.
  if (!gc || !isWaiting) co_return;
  // Set on the master client only. Other devices stay free to run the sequence again on later
  // recounts, so one that becomes master meanwhile can still make the call.
  if (Network::isMasterClient()) asked_ = true;
  gc->StartBattleRoyaleGame();
}

void BattleRoyaleLobby::OnBattleStarted() {
  isWaiting = false;
  starting = false;
  Changed.Invoke();
}

}  // namespace bf
