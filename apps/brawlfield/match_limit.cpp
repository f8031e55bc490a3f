/*
 * Counts finished matches and, after the last one, drives the final table and the quit. The event
 * handlers only count, take the first snapshot and record the end time; Update does the rest frame
 * by frame, measuring from that time in real seconds.
 */
#include "brawlfield/match_limit.h"

#include <string>

#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/net/network.h"

namespace bf::app {

void MatchLimit::Awake() {
  GameController::MatchFinidhed().Subscribe(this, [this] { OnMatchFinished(); });
  Network::events().ConnectionLost.Subscribe(this, [this](net::DisconnectReason) { OnConnectionLost(); });
}

void MatchLimit::OnDestroy() {
  GameController::MatchFinidhed().UnsubscribeOwner(this);
  Network::events().ConnectionLost.UnsubscribeOwner(this);
}

void MatchLimit::OnConnectionLost() {
  // After the last match a lost connection no longer matters: the table is still printed.
  if (reached()) return;
  Log::Error("connection lost: match " + std::to_string(finishedMatches_ + 1) + " of " +
             std::to_string(matches_) + " could not be finished");
  Device::Current().RequestQuit();
}

void MatchLimit::OnMatchFinished() {
  if (reached()) return;
  ++finishedMatches_;
  Log::Info("match " + std::to_string(finishedMatches_) + " of " + std::to_string(matches_) + " played");
  if (!reached()) return;
  lastEndedAt_ = Time::realtimeSinceStartup();
  table_.Update();
}

void MatchLimit::Update() {
  if (lastEndedAt_ < 0) return;
  const double since = Time::realtimeSinceStartup() - lastEndedAt_;
  if (!printed_) {
    table_.Update();
    bool complete = table_.complete();
    if (!complete && since >= SETTLE_SECONDS * 2 && !toldWaiting_) {
      toldWaiting_ = true;
      Log::Info("the final table waits for the final word of " + table_.waitingFor());
    }
    // With all final words in by 0.4 s, the table prints at 1.5 s and the quit follows at 3 s.
    // With one still missing, the wait is announced at 3 s, the table prints at 15 s and the quit
    // comes at 16.5 s.
    if (since < SETTLE_SECONDS || (!complete && since < FINAL_WORD_SECONDS)) return;
    if (!complete) Log::Warn("the final table goes out without the final word of " + table_.waitingFor());
    StopReportingKills();
    table_.Print();
    printed_ = true;
    printedAt_ = since;
  }
  if (since >= printedAt_ + LINGER_SECONDS) Device::Current().RequestQuit();
}

}  // namespace bf::app
