/*
 * Keeps the score pair and the captures per carrier in step on every device. The judging device
 * raises the scores in OnFlagCaptured and broadcasts them as absolute values, while a capture
 * travels as an event that each receiver adds to its own map. Incoming calls pass FromMaster
 * before they touch any state. Newcomers get the totals again from the view's owner, and
 * ResetScores clears the local copy for the next match.
 */
#include "match/capture_flag_mode_manager.h"

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "match/match_seams.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "services/localization_manager.h"

namespace bf {

namespace {
struct ManagerStatics {
  CaptureFlagModeManager* instance = nullptr;
};
// Held per Device rather than in a plain global, so `instance()` answers for the current device.
ManagerStatics& Statics() { return Device::Current().Get<ManagerStatics>(); }
}  // namespace

CaptureFlagModeManager* CaptureFlagModeManager::instance() { return Statics().instance; }

void CaptureFlagModeManager::Awake() {
  view_ = GetComponent<NetworkView>();
  if (!view_) return;
  view_->RegisterRPC("SyncCFScore", this, [this](int a, int b, const NetMessageInfo& info) {
    if (FromMaster(info)) SyncCFScore(a, b);
  });
  view_->RegisterRPC("OnFlagCapturedR", this, [this](int carrier, const NetMessageInfo& info) {
    if (FromMaster(info)) OnFlagCapturedR(carrier);
  });
  view_->RegisterRPC("SyncCapturesR", this, [this](int carrier, int count, const NetMessageInfo& info) {
    if (FromMaster(info)) SyncCapturesR(carrier, count);
  });
}

void CaptureFlagModeManager::Start() {
  // Leaves before the instance is set or an event subscribed, so in other modes `instance()` does
  // not return this object.
  if (GameController::gameType() != GameMode::CaptureFlag) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  Statics().instance = this;
  GameController::PlayerJoined().Subscribe(this, [this](CharacterMotor*) { OnPlayerJoined(); });
  // The result table starts the next match from nothing once it has paid; a device without
  // one (a computer player's) does so at once.
  GameController::MatchFinidhed().Subscribe(this, [this] {
    if (!MatchSeams::Current().gameWindow) ResetScores();
  });
}

void CaptureFlagModeManager::OnDestroy() {
  // Clears the pointer only if it is still ours, so a late destruction cannot wipe out a
  // successor.
  if (Statics().instance == this) Statics().instance = nullptr;
  GameController::PlayerJoined().UnsubscribeOwner(this);
  GameController::MatchFinidhed().UnsubscribeOwner(this);
}

bool CaptureFlagModeManager::FromMaster(const NetMessageInfo& info) const {
  const NetRoom* room = Network::room();
  // Without a room there is no master to compare with, and the call is accepted.
  if (!room || info.sender.actorNumber == room->masterClientId) return true;
  Log::Warn("flag score from actor " + std::to_string(info.sender.actorNumber) +
            ", who does not judge the flags; ignored");
  return false;
}

// A newcomer learns the sides' scores and who captured how many flags so far.
void CaptureFlagModeManager::OnPlayerJoined() {
  // Only the view's owner answers, so a newcomer is not told the same thing by every device. The
  // counts go to Others because the owner already holds them.
  if (!view_ || !view_->isMine()) return;
  view_->RPC("SyncCFScore", RpcTarget::All, teamAScore, teamBScore);
  for (const auto& [carrier, count] : captures_)
    view_->RPC("SyncCapturesR", RpcTarget::Others, carrier, count);
}

void CaptureFlagModeManager::SyncCapturesR(int carrierViewId, int count) {
  if (count < 0) return;
  // Sets the total instead of adding to it, so players who were here before can receive it again
  // without counting twice.
  captures_[carrierViewId] = count;
}

// Raises the score here first; the broadcast then carries the finished pair, so receiving it back
// on this device changes nothing. The carrier's count is not raised here, because OnFlagCapturedR
// reaches this device too and would make it two.
void CaptureFlagModeManager::OnFlagCaptured(TeamID team, CharacterMotor* owner) {
  if (team == TeamID::TeamA) ++teamAScore;
  if (team == TeamID::TeamB) ++teamBScore;
  Log::Info("flag captured by " + (owner ? owner->playerInfo.name : std::string("nobody")) + " for " +
            EnumName(team) + ": " + std::to_string(teamAScore) + " : " + std::to_string(teamBScore));
  if (!view_) return;
  view_->RPC("SyncCFScore", RpcTarget::All, teamAScore, teamBScore);
  if (owner) view_->RPC("OnFlagCapturedR", RpcTarget::All, owner->ViewId());
}

void CaptureFlagModeManager::OnFlagCapturedR(int carrierViewId) {
  // A carrier not yet in the map starts from 0, so the first capture gives 1.
  ++captures_[carrierViewId];
  GameController* gc = GameController::instance();
  if (gc && gc->OurPlayer && gc->OurPlayer->ViewId() == carrierViewId)
    CharacterSeams::LogMessage(LocalizatioManager::GetStringByKey(CAPTURED_MESSAGE));
}

int CaptureFlagModeManager::CapturesOf(int viewId) const {
  auto it = captures_.find(viewId);
  return it == captures_.end() ? 0 : it->second;
}

void CaptureFlagModeManager::SyncCFScore(int a, int b) {
  teamAScore = a;
  teamBScore = b;
  ShowScores();
}

void CaptureFlagModeManager::ShowScores() const {
  GameController* gc = GameController::instance();
  IGameWindow* window = MatchSeams::Current().gameWindow;
  if (!gc || !gc->OurPlayer || !window) return;
  bool ourSideIsB = gc->OurPlayer->myTeam == TeamID::TeamB;
  // Our side's score goes first: at TeamA 2, TeamB 1, a TeamB player's window gets (1, 2).
  window->UpdateCaptuedFlagsCount(ourSideIsB ? teamBScore : teamAScore, ourSideIsB ? teamAScore : teamBScore);
}

int CaptureFlagModeManager::MyTeamScore(TeamID team) const {
  if (team == TeamID::TeamB) return teamBScore;
  if (team == TeamID::TeamA) return teamAScore;
  // -1 marks a team that has no score, as distinct from a side with 0.
  return -1;
}

void CaptureFlagModeManager::ResetScores() {
  // Sends nothing: each device clears its own copy when its match is over.
  teamAScore = teamBScore = 0;
  captures_.clear();
  if (IGameWindow* window = MatchSeams::Current().gameWindow) window->UpdateCaptuedFlagsCount(0, 0);
}

}  // namespace bf
